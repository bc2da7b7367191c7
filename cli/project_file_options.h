// galvora-cli's --project and --save-project: a saved project as the start of
// a call, and the project a call describes kept for the window or a later call.
#pragma once

#include "cli/command_line.h"

class CProject;

namespace cli {

// --project FILE: the saved project replaces the empty one, before any other
// option applies. A refused file is an OptionError; pictures the file names but
// the disk no longer holds, and the file's notes, are printed as warnings. The
// other pictures are imported again (headers only); the ones that are no
// picture files are left out and listed in the project's import report; with
// --publish-only (and no --save-project) they are not looked at.
void OpenSavedProject(const CommandLine& line, CProject& project);

// --save-project FILE: writes the project as the call has set it up. Returns
// false when there was nothing to save; throws OptionError when the file cannot be written.
bool SaveDescribedProject(const CommandLine& line, CProject& project, bool quiet);

}  // namespace cli
