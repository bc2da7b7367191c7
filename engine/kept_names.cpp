// Output names kept from the sources (see kept_names.h).
#include "engine/kept_names.h"

#include <set>
#include <utility>

namespace engine {
namespace {

// Keeps the part after the last '/' and cuts at the last dot, but only when that dot is not the
// first character. So "a/b.tar.gz" gives "b.tar", and ".hidden" stays whole.
std::string StemOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

std::vector<std::string> KeptNames(const std::vector<std::unique_ptr<CProjectItem>>& items,
                                   std::string_view extension) {
  std::set<std::pair<std::string, std::string>> taken;  // folder and name
  std::vector<std::string> names;
  for (const auto& item : items) {
    if (item->isAlbum) continue;
    // The item's name is used when it has one, and the file path otherwise.
    const std::string stem = StemOf(item->name.empty() ? item->filePath : item->name);
    std::string name = stem + '.' + std::string(extension);
    // emplace fails when this folder already holds the name, so the loop tries " (2)", then "
    // (3)", and so on until one is free. Three "IMG.png" in one folder become "IMG.png", "IMG
    // (2).png" and "IMG (3).png".
    for (int copy = 2; !taken.emplace(item->parentPath, name).second; ++copy) {
      name = stem + " (" + std::to_string(copy) + ")." + std::string(extension);
    }
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace engine
