// The documents folder as the desktop names it (XDG user dirs) and the base of
// per-user configuration.
#include "platform/user_folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  std::string folder = home && *home == '/' ? home : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Creates every missing level; failures are left for the caller's later use to meet.
void CreateFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1))
    ::mkdir(folder.substr(0, slash).c_str(), 0777);
  ::mkdir(folder.c_str(), 0777);
}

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
  folder = WithSlash(folder);
  CreateFolders(folder);
  return folder;
}

std::string DocumentsFolder() {
  std::string folder = DocumentsFromUserDirs(ConfigHome());
  if (folder.empty()) folder = HomeFolder() + "/Documents";
  folder = WithSlash(folder);
  CreateFolders(folder);
  return folder;
}

}  // namespace platform
