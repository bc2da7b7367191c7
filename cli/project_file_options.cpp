// Saved projects on the command line.
#include "cli/project_file_options.h"

#include <cstdio>

#include "cli/apply_options.h"
#include "model/project.h"

namespace cli {

void OpenSavedProject(const CommandLine& line, CProject& project) {
  const auto file = line.Value("project");
  if (!file) return;
  const ProjectFileResult opened = project.OpenProjectFile(*file);
  if (!opened.ok) throw OptionError("--project: " + opened.message);
  for (const std::string& note : opened.notes) std::fprintf(stderr, "warning: %s\n", note.c_str());
  for (const std::string& missing : opened.missingFiles)
    std::fprintf(stderr, "warning: missing %s: the project names it, but it is not there\n", missing.c_str());
  // Publishing what was built needs the output folder, not the pictures.
  if (line.Has("publish-only") && !line.Has("save-project")) return;
  // The file may come from anyone: its pictures are taken only as an import takes files.
  project.listThumbnails = false;
  project.ReimportOpenedPictures();
}

bool SaveDescribedProject(const CommandLine& line, CProject& project, bool quiet) {
  const auto file = line.Value("save-project");
  if (!file) return false;
  const ProjectFileResult saved = project.SaveProjectFile(*file);
  if (!saved.ok) throw OptionError("--save-project: " + saved.message);
  if (!quiet) std::printf("Project saved: %s\n", file->c_str());
  return true;
}

}  // namespace cli
