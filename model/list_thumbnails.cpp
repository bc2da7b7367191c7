// The list thumbnails of pictures whose marks changed on the album page: made
// by a background job, so that a file whose decoder hangs never holds the
// window, and handed over only to a picture that still has the marks they show.
#include <algorithm>

#include "imaging/orientation.h"
#include "model/project.h"

namespace {

// A picture as the job found it when it started. `item` is compared with the
// tree's items, never read, away from the user-interface thread.
struct MarkedPicture {
  const CProjectItem* item = nullptr;
  std::string filePath;
  ItemMarks marks;
};

ItemMarks MarksOf(const CProjectItem& item) { return {item.rotation, item.flipHorizontal, item.flipVertical}; }

CProjectItem* FindItem(const std::vector<std::unique_ptr<CProjectItem>>& items, const CProjectItem* wanted) {
  const auto found = std::find_if(items.begin(), items.end(), [wanted](const auto& item) { return item.get() == wanted; });
  return found == items.end() ? nullptr : found->get();
}

}  // namespace

void CProject::RemakeListThumbnails(const std::vector<CProjectItem*>& pictures) {
  std::function<void()> work;  // nothing to do: only the token is cleared
  if (listThumbnails && !pictures.empty()) work = [&] { MakeListThumbnails(pictures); };
  RunJob(WorkOutcome::Work::Thumbnails, nullptr, work);
}

void CProject::StartRemakeListThumbnails(std::vector<CProjectItem*> pictures) {
  if (!listThumbnails || pictures.empty()) return;
  jobs_.StartOrQueue([this, pictures = std::move(pictures)] { RemakeListThumbnails(pictures); });
}

void CProject::MakeListThumbnails(const std::vector<CProjectItem*>& pictures) {
  // The pictures as they are now, read where the views read them. The import's
  // worker pool is made there too, from the settings as they are now.
  std::vector<MarkedPicture> marked;
  window->HandOver([&] {
    for (const CProjectItem* wanted : pictures) {
      const CProjectItem* picture = FindItem(items, wanted);
      if (picture && !picture->isAlbum) marked.push_back({picture, picture->filePath, MarksOf(*picture)});
    }
    if (!marked.empty() && !pool.program.empty()) ImportPool();
  });
  const int count = static_cast<int>(marked.size());
  for (int i = 0; i < count; ++i) {
    const MarkedPicture& picture = marked[static_cast<std::size_t>(i)];
    window->ReportProgress({Progress::Task::Thumbnails, "", i + 1, count, picture.filePath});
    // After Stop no picture keeps a thumbnail that shows other marks than its own.
    Bitmap thumbnail = cancelRequested ? Bitmap() : ListThumbnailOf(picture.filePath, picture.marks);
    bool taken = false;
    window->HandOver([&] {
      CProjectItem* item = FindItem(items, picture.item);
      // Removed, or marked again since: a later job makes its thumbnail.
      if (!item || item->filePath != picture.filePath || MarksOf(*item) != picture.marks) return;
      item->thumbnail = std::move(thumbnail);
      taken = true;
    });
    if (taken) window->RedrawAlbumEntries();
  }
  // A worker ends with the thread that started it (the kernel's parent-death
  // signal goes by thread), so the pool must not outlive this job.
  EndImportPool(*this);
}
