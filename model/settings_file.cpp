// The settings file: the last project folder and the default metadata texts
// survive a restart; nothing else of a project is kept.
#include <ctime>
#include "platform/ascii_text.h"

#include "model/project.h"
#include "platform/file_system.h"
#include "platform/profile.h"

void CProject::ReadSettingsFile() {
  iptcTitle = platform::ReadProfileString(iniPath, "IPTC", "TITLE", "");
  iptcAuthor = platform::ReadProfileString(iniPath, "IPTC", "AUTHOR", "");
  iptcCaption = platform::ReadProfileString(iniPath, "IPTC", "CAPTION", "");
  iptcCopyright = platform::ReadProfileString(iniPath, "IPTC", "COPYRIGHT", "");
  jpegComment = platform::ReadProfileString(iniPath, "IPTC", "JPEGCOMMENT", "");

  std::string folder(platform::TrimBlanks(platform::ReadProfileString(iniPath, "FOLDER", "PROJECT", "")));
  if (folder.empty()) return;
  projectFolder = platform::WithTrailingSlash(folder);
}

bool CProject::SaveProjectFolder(const std::string& folder) const {
  return platform::WriteProfileString(iniPath, "FOLDER", "PROJECT", folder);
}

bool CProject::SaveMetadataDefaults() const { return SaveMetadataDefaults(CurrentMetadataTexts()); }

void CProject::NewProject() {
  ClearItems();
  createPage = MakeCreatePageValues(projectFolder, std::time(nullptr));
  imageSettings.watermarkFile.clear();
  publishAddress.clear();  // another site: it goes elsewhere
}
