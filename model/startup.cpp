// Start-up: the folders every other part finds its files through. The program
// folder keeps its case; only the name test ignores it.
#include <ctime>

#include "model/project.h"
#include "platform/file_system.h"
#include "platform/user_folders.h"

void CProject::InitialiseFolders(const std::string& programFolder) {
  appFolder = platform::WithTrailingSlash(programFolder);
  configFolder = appFolder + "resources/CONFIG/";
  draftsFolder = appFolder + "resources/DRAFTS/";
  ctrlFolder = appFolder + "resources/CTRL/";
  // Pictures are converted in worker processes when the worker is installed
  // beside the program; otherwise in this process.
  const std::string worker = appFolder + "galvora-worker";
  pool.program = platform::IsExecutable(worker) ? worker : std::string();

  // The default project folder is made by the first run that writes into it,
  // so a user who keeps projects elsewhere never gets it.
  projectFolder = platform::DocumentsFolder() + "Ostrel Galvora/";

  // Folder creation failures are ignored: the paths stay, later writes report.
  dataFolder = platform::ConfigHome() + "Ostrel";
  platform::CreateFolder(dataFolder);
  dataFolder += "/Galvora";
  platform::CreateFolder(dataFolder);
  dataFolder += '/';
  iniPath = dataFolder + "config.ini";

  ReadSettingsFile();
  createPage = MakeCreatePageValues(projectFolder, std::time(nullptr));
  fileCount = folderCount = totalBytes = 0;
}
