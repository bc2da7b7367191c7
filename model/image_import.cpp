// Image import: adding one image file as an item, the add-files and drop runs,
// the type filters, and starting a run on the project's worker.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "imaging/orientation.h"
#include "imaging/source_failure.h"
#include "imaging/source_image.h"
#include "imaging/thumbnail.h"
#include "imaging/worker_pool.h"
#include "model/import_filters.h"
#include "model/picture_settings.h"
#include "model/project.h"
#include "platform/ascii_text.h"

namespace {

// Items keep absolute paths; a relative one (from the command line) is taken
// from the current folder.
std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// On a case-sensitive file system the name in the path is the one on disk.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dropped web address ("http://...") names no file on this computer.
bool IsAddress(const std::string& name) {
  const std::size_t scheme = name.find("://");
  return scheme != std::string::npos && scheme > 0 && name.find('/') > scheme;
}

// The add-files and the drop runs: every named file in the given order.
void ImportFileList(CProject& project, const std::vector<std::string>& filePaths,
                    const std::string& albumPath) {
  project.importReport.Clear();
  std::function<void()> work;  // an empty list is no work: only the token is cleared
  if (!filePaths.empty()) work = [&] {
    const int count = static_cast<int>(filePaths.size());
    for (int i = 0; i < count && !project.cancelRequested; ++i) {
      if (IsAddress(filePaths[i])) {
        project.importReport.Add(filePaths[i], "", "not added: not a file on this computer", ReportKind::Skipped);
        continue;
      }
      const std::string path = AbsolutePath(filePaths[i]);
      project.window->ReportProgress({Progress::Task::Import, "", i + 1, count, path});
      project.AddImage(path, FileNameOf(path), kThumbnailWidth, kThumbnailHeight, albumPath);
    }
    EndImportPool(project);
    project.window->RefreshAlbumViews();
  };
  project.RunJob(WorkOutcome::Work::Import, &project.importReport, work);
}

}  // namespace

std::vector<std::string> ImportFilterExtensions(int index) {
  if (index < 0 || index >= static_cast<int>(kImportTypeFilters.size())) index = 0;
  const auto& extensions = kImportTypeFilters[static_cast<std::size_t>(index)].extensions;
  return {extensions.begin(), extensions.end()};
}

bool HasImportExtension(std::string_view fileName, const std::vector<std::string>& extensions) {
  return std::any_of(extensions.begin(), extensions.end(), [fileName](const std::string& extension) {
    if (extension.size() > fileName.size()) return false;
    const std::string_view end = fileName.substr(fileName.size() - extension.size());
    return platform::EqualsIgnoringCase(end, extension);
  });
}

void EndImportPool(CProject& project) { project.importPool_.reset(); }

imaging::WorkerPool& CProject::ImportPool() {
  if (!importPool_) {
    importPool_ = std::make_unique<imaging::WorkerPool>(ConvertSettingsOf(settings, CurrentMetadataTexts()), pool,
                                                        report, cancelRequested);
  }
  return *importPool_;
}

namespace {

Bitmap ThumbnailOf(const imaging::ThumbnailReply& reply) {
  if (reply.pixels.empty()) return {};
  Bitmap thumbnail(FreeImage_Allocate(reply.width, reply.height, 32));
  for (int y = 0; thumbnail && y < reply.height; ++y) {
    std::memcpy(FreeImage_GetScanLine(thumbnail.get(), y), reply.pixels.data() + std::size_t(y) * reply.width * 4,
                std::size_t(reply.width) * 4);
  }
  return thumbnail;
}

// An import leaves out every file it cannot take; it tells a damaged one apart.
ReportKind ImportFailureKind(ReportKind pictureKind) {
  return pictureKind == ReportKind::Damaged ? ReportKind::Damaged : ReportKind::Skipped;
}

}  // namespace

// As an import makes it.
Bitmap CProject::ListThumbnailOf(const std::string& filePath, const ItemMarks& marks) {
  if (pool.program.empty()) return BuildThumbnail(filePath, marks.rotation, marks.flipHorizontal, marks.flipVertical);
  imaging::ThumbnailReply reply;
  ImportPool().MakeThumbnail(
      {filePath, kThumbnailWidth, kThumbnailHeight, marks.rotation, marks.flipHorizontal, marks.flipVertical}, reply);
  return ThumbnailOf(reply);
}

CProject::PictureRead CProject::ReadPictureFile(const std::string& filePath, std::int32_t thumbnailWidth,
                                                std::int32_t thumbnailHeight, const ItemMarks* keptMarks) {
  PictureRead read;
  read.failure = FileTypeRefusal(filePath);
  if (!read.failure.empty()) return read;
  CProjectItem& item = read.item;
  if (listThumbnails && !pool.program.empty()) {
    // The worker reads the file; this process never parses it.
    imaging::ThumbnailRequest request{filePath, thumbnailWidth, thumbnailHeight};
    request.describe = true;
    request.autoOrient = autoOrient && !keptMarks;
    if (keptMarks) {
      request.rotation = keptMarks->rotation;
      request.flipHorizontal = keptMarks->flipHorizontal;
      request.flipVertical = keptMarks->flipVertical;
    }
    request.captions = CaptionSourcesOf(projectSettings);
    imaging::ThumbnailReply reply;
    ImportPool().MakeThumbnail(request, reply);
    read.failure = reply.failure;
    read.failureKind = ImportFailureKind(reply.failureKind);
    if (!read.failure.empty()) return read;
    item = ItemOf(reply.picture);
    item.thumbnail = ThumbnailOf(reply);
    read.warning = reply.warning;
    return read;
  }
  SourceImage image = listThumbnails ? LoadSourceImage(filePath, ThumbnailDecodeSize(thumbnailWidth, thumbnailHeight))
                                     : LoadSourceHeader(filePath);
  read.failure = image.failure;
  if (!image.picture) {
    read.failureKind = ImportFailureKind(imaging::SourceFailureKind(filePath));
    return read;
  }
  item.width = image.width;
  item.height = image.height;
  item.formatName = FormatNameOf(image.format);
  ReadImageMetadata(image.picture.get(), filePath, item);
  const ItemMarks marks = keptMarks    ? *keptMarks
                          : autoOrient ? MarksForOrientation(ExifOrientation(image.picture.get()))
                                       : ItemMarks{};
  item.rotation = marks.rotation;
  item.flipHorizontal = marks.flipHorizontal;
  item.flipVertical = marks.flipVertical;
  if (listThumbnails) {
    item.thumbnail = MakeMarkedThumbnail(image.picture.get(), image.width, image.height, thumbnailWidth,
                                         thumbnailHeight, marks);
  }
  read.warning = image.warning;
  return read;
}

bool CProject::AddImage(const std::string& filePath, const std::string& fileName, std::int32_t thumbnailWidth,
                        std::int32_t thumbnailHeight, const std::string& parentPath) {
  PictureRead read = ReadPictureFile(filePath, thumbnailWidth, thumbnailHeight, nullptr);
  if (!read.failure.empty()) {
    importReport.Add(filePath, "", "not added: the file " + read.failure, read.failureKind);
    return false;
  }
  auto item = std::make_unique<CProjectItem>(std::move(read.item));
  item->filePath = filePath;
  item->name = fileName;
  item->parentPath = parentPath;
  if (!read.warning.empty()) importReport.Add(filePath, "", "added, but the picture is damaged: " + read.warning);
  // On an import's worker the views may be painting from `items`: the new item
  // joins the tree where they read it.
  window->HandOver([this, &item] { items.push_back(std::move(item)); });
  return true;
}

void CProject::ImportFiles(const std::vector<std::string>& filePaths, const std::string& albumPath) {
  ImportFileList(*this, filePaths, albumPath);
}

// Dropped folders are not entered: a folder is no picture file and is reported.
void CProject::ImportDroppedFiles(const std::vector<std::string>& filePaths, const std::string& albumPath) {
  ImportFileList(*this, filePaths, albumPath);
}

bool CProject::StartImportFiles(std::vector<std::string> filePaths, std::string albumPath) {
  return StartWorker([this, filePaths = std::move(filePaths), albumPath = std::move(albumPath)] {
    ImportFiles(filePaths, albumPath);
  });
}

bool CProject::StartImportFolder(FolderImportValues values, std::string albumPath) {
  return StartWorker([this, values = std::move(values), albumPath = std::move(albumPath)] {
    ImportFolder(values, albumPath);
  });
}

bool CProject::StartImportDroppedFiles(std::vector<std::string> filePaths, std::string albumPath) {
  return StartWorker([this, filePaths = std::move(filePaths), albumPath = std::move(albumPath)] {
    ImportDroppedFiles(filePaths, albumPath);
  });
}
