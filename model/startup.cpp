// Start-up: the folders every other part finds its files through. The program
// folder keeps its case; only the name test ignores it.
#include <ctime>

#include <unistd.h>

#include "model/project.h"
#include "platform/file_system.h"
#include "platform/user_folders.h"

void CProject::InitialiseFolders(const std::string& programFolder) {
  appFolder = programFolder;
  if (!appFolder.empty() && appFolder.back() != '/') appFolder += '/';
  configFolder = appFolder + "resources/CONFIG/";
  draftsFolder = appFolder + "resources/DRAFTS/";
  ctrlFolder = appFolder + "resources/CTRL/";
  // Pictures are converted in worker processes when the worker is installed
  // beside the program; otherwise in this process.
  const std::string worker = appFolder + "galvora-worker";
  pool.program = ::access(worker.c_str(), X_OK) == 0 ? worker : std::string();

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
