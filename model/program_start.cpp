#include "model/program_start.h"

#include "imaging/bitmap.h"
#include "model/project.h"
#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/single_instance.h"

int StartProgram(CProject& project, const std::string& executablePath, StartupFrontEnd& frontEnd) {
  const std::string folder = platform::ProgramFolderIfNamed(executablePath, CProject::kProgramName);
  if (folder.empty()) return kWrongProgramNameExit;
  project.InitialiseFolders(folder);

  // Held until the process ends; the kernel releases it even after a crash.
  const auto lock = platform::SingleInstanceLock::Acquire(std::string(kSingleInstanceName));
  if (!lock) {
    frontEnd.ShowInformation(kAlreadyRunningCaption, kAlreadyRunningText);
    return 0;
  }
  // A settings file that is not read as it stands is said once; the defaults apply.
  if (const std::string problem = platform::ProfileProblem(project.iniPath); !problem.empty()) {
    frontEnd.ShowInformation(kSettingsFileCaption, project.iniPath + ": " + problem);
  }
  FreeImageLibrary freeImage;
  frontEnd.RunMainWindow(project);
  return 0;
}
