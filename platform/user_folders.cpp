// The documents folder as the desktop names it (XDG user dirs) and the base of
// per-user configuration.
#include "platform/user_folders.h"

#include <cstdlib>
#include <fstream>

#include "platform/file_system.h"

namespace platform {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  std::string folder = home && *home == '/' ? home : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

namespace {

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a quoted value where $HOME stands for the home folder.
std::string DocumentsFromUserDirs(const std::string& configHome) {
  std::ifstream in(configHome + "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = HomeFolder() + value.substr(5);
    if (value.empty() || value.front() != '/') return {};
    return value;
  }
  return {};
}

}  // namespace

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string folder = xdg && *xdg == '/' ? xdg : HomeFolder() + "/.config";
  folder = WithTrailingSlash(folder);
  CreateFolderWithParents(folder);  // a failure is met by the caller's later use
  return folder;
}

std::string DocumentsFolder() {
  std::string folder = DocumentsFromUserDirs(ConfigHome());
  if (folder.empty()) folder = HomeFolder() + "/Documents";
  folder = WithTrailingSlash(folder);
  CreateFolderWithParents(folder);
  return folder;
}

}  // namespace platform
