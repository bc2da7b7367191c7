// The album and image tree: albums are items whose path is built from their
// parent's path and their name, so subtrees are found and moved by path prefix.
#include <algorithm>
#include "platform/ascii_text.h"
#include <string_view>

#include "model/project.h"

namespace {

// True for `path` itself and for every path below it, but not for a sibling that
// merely starts with the same characters (/Foto against /Fotos).
bool IsSameOrBelow(const std::string& path, const std::string& top) {
  // With top "/Foto", "/Foto" and "/Foto/2020" pass, while "/Fotos" fails because the character
  // after the prefix is not '/'.
  if (path.size() < top.size() || path.compare(0, top.size(), top) != 0) return false;
  return path.size() == top.size() || path[top.size()] == '/';
}

// Only pointers owned by this project pass, so the edits below ignore null and unknown items.
bool Contains(const std::vector<std::unique_ptr<CProjectItem>>& items, const CProjectItem* item) {
  if (!item) return false;
  return std::any_of(items.begin(), items.end(), [item](const auto& owned) { return owned.get() == item; });
}

}  // namespace

std::string CProject::ChildAlbumPath(const std::string& parentPath, const std::string& name) {
  // The root is "/" itself, so its children are "/Trips", not "//Trips". Below the root, "/Trips"
  // and "Alps" give "/Trips/Alps".
  if (parentPath == "/") return "/" + name;
  return parentPath + "/" + name;
}

std::string CProject::ParentAlbumPath(const std::string& albumPath) {
  const std::size_t slash = albumPath.rfind('/');
  // "/Trips/Alps" gives "/Trips". Both "/Trips" (slash at index 0) and a path with no slash give
  // the root.
  if (slash == std::string::npos || slash == 0) return "/";
  return albumPath.substr(0, slash);
}

std::string CProject::AlbumPathOf(const CProjectItem& album) {
  return ChildAlbumPath(album.parentPath, album.name);
}

std::vector<CProjectItem*> CProject::Children(const std::string& albumPath) const {
  std::vector<CProjectItem*> children;
  for (const auto& item : items) {
    if (item->parentPath == albumPath) children.push_back(item.get());
  }
  return children;
}

std::vector<std::string> CProject::AlbumPaths() const {
  // The root comes first although no item stands for it; the albums follow in the order items
  // holds them.
  std::vector<std::string> paths{"/"};
  for (const auto& item : items) {
    if (item->isAlbum) paths.push_back(AlbumPathOf(*item));
  }
  return paths;
}

// The name and parent are stored as given, with no CleanAlbumName and no check for a sibling of
// the same name.
CProjectItem& CProject::AddAlbum(const std::string& parentPath, const std::string& name) {
  auto album = std::make_unique<CProjectItem>();
  album->name = name;
  album->isAlbum = true;
  album->parentPath = parentPath;
  items.push_back(std::move(album));
  // The reference stays valid as items grows, because each item lives behind its own unique_ptr,
  // until that item is erased.
  return *items.back();
}

void CProject::RemoveImage(const CProjectItem* item) {
  if (!Contains(items, item) || item->isAlbum) return;
  std::erase_if(items, [item](const auto& owned) { return owned.get() == item; });
}

void CProject::DeleteAlbum(const CProjectItem* album) {
  if (!Contains(items, album) || !album->isAlbum) return;
  // The path is computed before erasing, since the same erase destroys the album itself.
  const std::string path = AlbumPathOf(*album);
  std::erase_if(items, [&](const auto& owned) {
    // Every item whose parent is the album or any album below it goes too, so the whole subtree is
    // removed in one pass.
    return owned.get() == album || IsSameOrBelow(owned->parentPath, path);
  });
}

void CProject::RenameAlbum(CProjectItem* album, const std::string& newName) {
  if (!Contains(items, album) || !album->isAlbum) return;
  const std::string name = CleanAlbumName(newName);
  // A name that cleans to empty leaves the album unchanged.
  if (name.empty()) return;
  const std::string oldPath = AlbumPathOf(*album);
  album->name = name;
  // Renaming "/Trips" to "Travel" turns the parent path "/Trips/Alps" into "/Travel/Alps". The
  // album's own parent path stays as it was.
  const std::string newPath = AlbumPathOf(*album);
  for (const auto& item : items) {
    // Only the prefix is replaced, so deeper levels keep the rest of their path.
    if (IsSameOrBelow(item->parentPath, oldPath)) item->parentPath.replace(0, oldPath.size(), newPath);
  }
}

void CProject::RemoveAlbumEntry(const std::string& parentPath, const std::string& name) {
  const auto entry = std::find_if(items.begin(), items.end(), [&](const auto& item) {
    return item->isAlbum && item->parentPath == parentPath && item->name == name;
  });
  // Only the first matching album entry is erased; items inside it are left in place.
  if (entry != items.end()) items.erase(entry);
}

bool CProject::IsAlbumEmpty(const std::string& albumPath) const {
  return std::none_of(items.begin(), items.end(),
                      [&](const auto& item) { return item->parentPath == albumPath; });
}

bool CProject::SwapItems(const CProjectItem* a, const CProjectItem* b) {
  const auto find = [this](const CProjectItem* wanted) {
    return std::find_if(items.begin(), items.end(),
                        [wanted](const auto& item) { return item.get() == wanted; });
  };
  const auto first = find(a);
  const auto second = find(b);
  // A null pointer makes its search fail in any case; both items must be owned here for the swap
  // to happen.
  if (!a || !b || first == items.end() || second == items.end()) return false;
  // Swapping the owning pointers changes only the items' order, so pointers to both items stay
  // valid.
  std::iter_swap(first, second);
  return true;
}

void CProject::RotateLeft(CProjectItem* item) {
  if (!item || item->isAlbum) return;
  // A rotation already in 0..359 stays in that range. Adding 270 is a quarter turn the other way:
  // 0 becomes 270.
  item->rotation = (item->rotation + 90) % 360;
}

void CProject::RotateRight(CProjectItem* item) {
  if (!item || item->isAlbum) return;
  item->rotation = (item->rotation + 270) % 360;
}

void CProject::ToggleFlipHorizontal(CProjectItem* item) {
  if (!item || item->isAlbum) return;
  item->flipHorizontal = !item->flipHorizontal;
}

void CProject::ToggleFlipVertical(CProjectItem* item) {
  if (!item || item->isAlbum) return;
  item->flipVertical = !item->flipVertical;
}

void CProject::SetCaption(CProjectItem* item, const std::string& text) {
  // Null is ignored; the caption is stored with its blanks trimmed.
  if (item) item->caption = platform::TrimBlanks(text);
}

void CProject::ClearItems() { items.clear(); }

std::string CProject::CleanAlbumName(const std::string& name) {
  // NUL too: it would cut the album's folder path short.
  constexpr std::string_view kRemoved{"/\\\"'<>:*?|\0", 11};
  std::string kept;
  for (char c : name) {
    if (kRemoved.find(c) == std::string_view::npos) kept += c;
  }
  // Trimming comes after removal, so " a/b " becomes "ab".
  kept = platform::TrimBlanks(kept);
  // "." and ".." would name the images folder itself or the one above it.
  if (kept == "." || kept == "..") return {};
  return kept;
}
