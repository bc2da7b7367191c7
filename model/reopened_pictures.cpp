// The pictures of an opened project file, imported again: the file may come
// from anyone, so each of its paths is taken only as an import would take it,
// as a picture file, never as whatever the path names.
#include <cerrno>
#include <unordered_set>

#include "imaging/orientation.h"
#include "model/project.h"
#include "imaging/thumbnail.h"
#include "platform/file_system.h"

namespace {

// Gone since the project was saved: kept as saved and named when it opened.
bool IsGone(const std::string& path) {
  const int error = platform::FileFactsOf(path).error;
  return error == ENOENT || error == ENOTDIR;
}

// What the file says of itself replaces what the project file claimed; what
// the user chose (caption, name, marks, place) stays.
void TakeFileFacts(CProjectItem& item, CProjectItem&& read) {
  item.width = read.width;
  item.height = read.height;
  item.formatName = std::move(read.formatName);
  item.exifDateTime = std::move(read.exifDateTime);
  item.exifFNumber = std::move(read.exifFNumber);
  item.exifFocalLength = std::move(read.exifFocalLength);
  item.exifIsoSpeed = std::move(read.exifIsoSpeed);
  item.exifExposureTime = std::move(read.exifExposureTime);
  item.exifMake = std::move(read.exifMake);
  item.exifModel = std::move(read.exifModel);
  item.thumbnail = std::move(read.thumbnail);
}

}  // namespace

void CProject::ReimportOpenedPictures() {
  importReport.Clear();
  RunJob(WorkOutcome::Work::Import, &importReport, [&] {
    std::vector<CProjectItem*> pictures;
    for (const auto& item : items) {
      if (!item->isAlbum) pictures.push_back(item.get());
    }
    std::unordered_set<const CProjectItem*> left;
    const int count = static_cast<int>(pictures.size());
    for (int i = 0; i < count; ++i) {
      CProjectItem& item = *pictures[static_cast<std::size_t>(i)];
      if (cancelRequested) {
        importReport.Add(item.filePath, "", "not added: the check of the opened project was cancelled",
                         ReportKind::Skipped);
        left.insert(&item);
        continue;
      }
      window->ReportProgress({Progress::Task::Import, "", i + 1, count, item.filePath});
      if (IsGone(item.filePath)) continue;
      const ItemMarks marks{item.rotation, item.flipHorizontal, item.flipVertical};
      PictureRead read = ReadPictureFile(item.filePath, kThumbnailWidth, kThumbnailHeight, &marks);
      if (!read.failure.empty()) {
        importReport.Add(item.filePath, "", "not added: the file " + read.failure, read.failureKind);
        left.insert(&item);
        continue;
      }
      if (!read.warning.empty()) importReport.Add(item.filePath, "", "added, but the picture is damaged: " + read.warning);
      // The views may be painting from `items`: they change where the views read them.
      window->HandOver([&item, &read] { TakeFileFacts(item, std::move(read.item)); });
    }
    if (!left.empty()) {
      window->HandOver([this, &left] { std::erase_if(items, [&](const auto& item) { return left.contains(item.get()); }); });
    }
    EndImportPool(*this);
    window->RefreshAlbumViews();
  });
}

bool CProject::StartReimportOpenedPictures() {
  return StartWorker([this] { ReimportOpenedPictures(); });
}
