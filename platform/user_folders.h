// The user's documents folder and the program's per-user data folder.
#pragma once

#include <string>

namespace platform {

// The XDG documents folder (user-dirs.dirs), else ~/Documents; ends with "/".
// Created when missing; a failure is ignored.
std::string DocumentsFolder();

// ${XDG_CONFIG_HOME:-~/.config}/ with "/" at the end; created when missing.
std::string ConfigHome();

}  // namespace platform
