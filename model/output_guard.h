// The wall around a run's output folder: every file or folder a run writes,
// enters or renames into place is checked here first, so that no value from a
// project file and no link on disk can make a run touch anything outside.
#pragma once

#include <string>

// The report's reason for a target the wall refused.
inline constexpr const char* kOutsideOutputReason = "outside the output folder: not written";

// True when `target` is `outputFolder` or lies below it: both compared as
// absolute, lexically normalised paths, and again with the links of the part
// that exists resolved, so that a link inside the folder that leads out
// counts as outside. A path that cannot be resolved counts as outside.
bool IsInsideOutputFolder(const std::string& outputFolder, const std::string& target);

