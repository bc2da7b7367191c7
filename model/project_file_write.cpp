// Writing a project file, and telling whether the project has changed since it
// was last saved (by comparing with the text a save would write).
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/json_text.h"
#include "model/project.h"
#include "model/project_file_fields.h"
#include "platform/document_file.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace project_file;

// The folder relative paths start from: the project file's, made absolute.
fs::path BaseFolderOf(const std::string& projectFile) {
  // An unsaved project has no file path, so the base folder stays empty and PathToJson writes only
  // the "path" form with no relative one.
  if (projectFile.empty()) return {};
  std::error_code error;
  const fs::path absolute = fs::absolute(projectFile, error);
  if (error) return {};
  return absolute.lexically_normal().parent_path();
}

// A path as given (a relative one taken from the current folder, which means
// nothing later) and relative to the project file.
Json PathToJson(const std::string& path, const fs::path& baseFolder) {
  // An empty path is stored as plain text rather than an object; the reader's Path takes a
  // non-object value as the path itself, and ResolvePath turns an empty path back into an empty
  // string.
  if (path.empty()) return TextToJson("");
  std::error_code error;
  fs::path given(path);
  // A relative path is made absolute against the current folder now, because that folder means
  // nothing when the file is read later.
  if (given.is_relative()) given = fs::absolute(given, error);
  Json stored = {{kPathKey, TextToJson(given.string())}};
  if (baseFolder.empty()) return stored;
  // Example: with the project file /home/u/p/a.galvora, /home/u/p/img/x.jpg gets "img/x.jpg" and
  // /home/u/q/y.jpg gets "../q/y.jpg"; when no relative form can be built, the result is empty and
  // only "path" is kept.
  const fs::path relative = given.lexically_normal().lexically_relative(baseFolder);
  if (!relative.empty()) stored[kRelativeKey] = TextToJson(relative.string());
  return stored;
}

template <class Values, std::size_t N>
void WriteTexts(Json& section, const Values& values, const std::array<TextField<Values>, N>& fields) {
  for (const auto& field : fields) section[std::string(field.key)] = TextToJson(values.*field.member);
}

Json ImageSettingsToJson(const CProject& project, const fs::path& baseFolder) {
  const ImageSettingsValues& values = project.imageSettings;
  Json section = Json::object();
  for (const NumericRange& range : kNumericRanges) {
    // This uses the same split test as the reader's ReadNumbers, so each ranged value lands in
    // exactly one of the two settings sections.
    if (!IsImageSettingsField(range.field)) continue;
    section[std::string(range.name)] = FieldValue(values, project.projectSettings, range.field);
  }
  for (const auto& field : kImageIndexes) section[std::string(field.key)] = values.*field.member;
  WriteTexts(section, values, kImageTexts);
  section[std::string(kWatermarkFileKey)] = PathToJson(values.watermarkFile, baseFolder);
  for (const PresetField& preset : kPresets)
    section[std::string(preset.key)] = RowState(values, preset.row).presetIndex;
  section[std::string(kKeepNamesKey)] = values.keepNames;
  return section;
}

Json ProjectSettingsToJson(const CProject& project, const fs::path& baseFolder) {
  const ProjectSettingsValues& values = project.projectSettings;
  Json section = Json::object();
  for (const NumericRange& range : kNumericRanges) {
    if (IsImageSettingsField(range.field)) continue;
    section[std::string(range.name)] = FieldValue(project.imageSettings, values, range.field);
  }
  for (const auto& field : kProjectBools) section[std::string(field.key)] = values.*field.member;
  WriteTexts(section, values, kProjectTexts);
  section[std::string(kOwnPageKey)] = PathToJson(values.ownPage, baseFolder);
  return section;
}

Json ItemToJson(const CProjectItem& item, const fs::path& baseFolder) {
  Json stored = Json::object();
  stored[std::string(kIsAlbumKey)] = item.isAlbum;
  // Albums get no filePath, while the reader refuses a picture whose filePath is missing or empty.
  if (!item.isAlbum) stored[std::string(kFilePathKey)] = PathToJson(item.filePath, baseFolder);
  WriteTexts(stored, item, kItemTexts);
  // Albums end here, so sizes, rotation and flips are written for pictures only.
  if (item.isAlbum) return stored;
  for (const auto& [key, member] : kItemSizes) stored[std::string(key)] = item.*member;
  stored[std::string(kRotationKey)] = item.rotation;
  for (const auto& flip : kItemFlips) stored[std::string(flip.key)] = item.*flip.member;
  return stored;
}

}  // namespace

std::string CProject::ProjectFileText(const std::string& path) const {
  const fs::path baseFolder = BaseFolderOf(path);
  Json file = Json::object();
  file[kFormatKey] = kProjectFileFormat;
  file[kVersionKey] = kProjectFileVersion;
  // This is written even when it is 0; the reader takes 0 to mean no template and then keeps every
  // saved value.
  file[kProjectTypeKey] = projectType;
  file[kCreatePageKey] = {{std::string(kProjectFolderKey), PathToJson(createPage.projectFolder, baseFolder)},
                          {std::string(kProjectNameKey), TextToJson(createPage.projectName)}};
  file[kImageSettingsKey] = ImageSettingsToJson(*this, baseFolder);
  file[kProjectSettingsKey] = ProjectSettingsToJson(*this, baseFolder);
  Json metadata = Json::object();
  WriteTexts(metadata, *this, kMetadataTexts);
  file[kMetadataKey] = std::move(metadata);
  file[kControlSetKey] = controlSet;
  // This is left out when empty, and the reader then keeps the default of the fresh staged
  // project.
  if (!publishAddress.empty()) file[kPublishKey] = TextToJson(publishAddress);
  Json stored = Json::array();
  for (const auto& item : items) stored.push_back(ItemToJson(*item, baseFolder));
  file[kItemsKey] = std::move(stored);
  // The exact text matters beyond the file itself: HasUnsavedChanges compares it byte for byte
  // with the saved text.
  return file.dump(1, '\t') + "\n";
}

ProjectFileResult CProject::SaveProjectFile(const std::string& path) {
  ProjectFileResult result;
  // The text becomes the unchanged baseline only after the write succeeds; on failure,
  // projectFilePath and the baseline stay as they were.
  std::string text = ProjectFileText(path);
  if (const int error = platform::WriteDocument(path, text)) {
    result.message = "Die Projektdatei " + path + " kann nicht geschrieben werden: " + std::strerror(error);
    return result;
  }
  projectFilePath = path;
  unchangedText_ = std::move(text);
  result.ok = true;
  return result;
}

// This depends on projectFilePath, because the relative forms are computed from it;
// OpenProjectFile sets that path before calling this.
void CProject::MarkUnchanged() { unchangedText_ = ProjectFileText(projectFilePath); }

// Each call rebuilds the whole text, so any change that a save would write counts as unsaved.
bool CProject::HasUnsavedChanges() const { return ProjectFileText(projectFilePath) != unchangedText_; }
