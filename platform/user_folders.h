// The user's documents folder and the program's per-user data folder.
#pragma once

#include <string>

namespace platform {

// $HOME without a trailing "/" ("/tmp" when it is unset or not absolute).
std::string HomeFolder();

// The XDG documents folder (user-dirs.dirs), else ~/Documents; ends with "/".
// Created when missing; a failure is ignored.
std::string DocumentsFolder();

// ${XDG_CONFIG_HOME:-~/.config}/ with "/" at the end; created when missing.
std::string ConfigHome();

}  // namespace platform
