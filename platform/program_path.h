// Where the running program lives.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The real path of the running executable (/proc/self/exe).
std::string ExecutablePath();

// The folder of `executablePath` with "/" at the end, its case kept, when the
// file name equals `expectedName` compared case-insensitively; otherwise empty.
std::string ProgramFolderIfNamed(const std::string& executablePath, std::string_view expectedName);

}  // namespace platform
