// The web album step of a run: reads the draft "webalb.html", numbers every
// album's pages in pre-order through the album tree and writes them.
#include "model/project.h"
#include "pages/draft_text.h"

bool CProject::WriteWebAlbumPages(const std::string& folder) {
  if (!ReadDraft(DraftPath("webalb.html"))) return false;
  WalkAlbum(folder, "/", 0, -1);
  return true;
}

std::int32_t CProject::WalkAlbum(const std::string& folder, const std::string& albumPath,
                                 std::int32_t nextPage, std::int32_t upPage,
                                 AlbumPageWriter writePage) {
  if (settings.columns < 1) return -1;
  const std::int64_t perPage = std::int64_t{settings.columns} * settings.rows;
  const std::int32_t first = nextPage;
  std::int32_t next = nextPage + 1;

  // Page starts: the first cell of every page, as indexes into items.
  std::vector<std::int32_t> starts{0};
  std::int64_t count = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->parentPath != albumPath) continue;
    if (perPage != 0 && ++count > perPage) {
      starts.push_back(static_cast<std::int32_t>(i));
      count = 1;
    }
  }
  next += static_cast<std::int32_t>(starts.size()) - 1;

  // Sub-albums are numbered and written first, so that every folder cell's
  // pageNumber is set when this album's pages link to it.
  for (std::size_t i = 0; i < items.size(); ++i) {
    CProjectItem& item = *items[i];
    if (!item.isAlbum || item.parentPath != albumPath) continue;
    const std::string child = AlbumPathOf(item);
    if (child == albumPath) continue;  // a nameless album would be its own child
    item.pageNumber = next;
    next = WalkAlbum(folder, child, next, first, writePage);
  }

  const std::int32_t last = first + static_cast<std::int32_t>(starts.size()) - 1;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    PageSlice slice;
    slice.folder = folder;
    slice.albumPath = albumPath;
    slice.startIndex = starts[k];
    slice.perPage = static_cast<std::int32_t>(perPage);
    slice.firstPage = first;
    slice.lastPage = last;
    slice.currentPage = first + static_cast<std::int32_t>(k);
    slice.upPage = upPage;
    (this->*writePage)(slice);
  }
  return next;
}
