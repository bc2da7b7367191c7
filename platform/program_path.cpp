// The running executable's folder, and the rule that the program answers only
// to its own name.
#include "platform/program_path.h"
#include "platform/ascii_text.h"

#include <filesystem>

namespace platform {
std::string ExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string ProgramFolderIfNamed(const std::string& executablePath, std::string_view expectedName) {
  const std::size_t slash = executablePath.rfind('/');
  if (slash == std::string::npos) return {};
  if (!EqualsIgnoringCase(std::string_view(executablePath).substr(slash + 1), expectedName)) return {};
  return executablePath.substr(0, slash + 1);
}

}  // namespace platform
