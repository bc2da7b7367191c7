// galvora-cli: the whole generation from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/apply_options.h"
#include "cli/cli_run.h"
#include "cli/command_line.h"
#include "imaging/memory_tuning.h"
#include "imaging/bitmap.h"
#include "model/project.h"
#include "platform/profile.h"
#include "platform/program_path.h"

namespace {

// The executable's folder with its trailing slash; with no slash, npos + 1 wraps to 0 and the
// result is empty.
std::string ProgramFolder() {
  const std::string path = platform::ExecutablePath();
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // argv[0] is skipped; only the arguments after it are parsed.
    const cli::CommandLine line = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // --help and --version are answered before memory tuning, the image library and the project
    // folders are set up.
    if (line.Has("help")) {
      std::fputs(cli::HelpText().c_str(), stdout);
      return cli::kExitSuccess;
    }
    if (line.Has("version")) {
      std::printf("galvora-cli %s\n", GALVORA_VERSION);
      return cli::kExitSuccess;
    }
    imaging::TuneMemoryForPictures();
    FreeImageLibrary freeImage;
    CProject project;
    project.InitialiseFolders(ProgramFolder());
    // A problem with the profile only prints a warning, and the run goes on.
    if (const std::string problem = platform::ProfileProblem(project.iniPath); !problem.empty()) {
      std::fprintf(stderr, "warning: %s: %s\n", project.iniPath.c_str(), problem.c_str());
    }
    if (line.Has("list-templates")) {
      cli::PrintTemplates(project);
      return cli::kExitSuccess;
    }
    return cli::RunJob(line, project);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "galvora-cli: %s\n", error.what());
    return cli::kExitUsage;
  }
}
