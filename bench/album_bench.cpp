// galvora-bench-album: how the album page copes with one album of many images.
// It imports COUNT generated JPEGs through the window's add-files path and
// measures, on the window's own thread:
//   - the import: wall time, images per second, and the longest gap between two
//     ticks of a 5 ms timer while the worker runs (a stall the user would see);
//   - the first paint of the full album: ShowAlbum plus one painted viewport;
//   - scrolling: one page per step through the whole list, each step painted;
//     the slowest step, and how many thumbnails were turned into pictures
//     (only those drawn should be).
//
//   galvora-bench-album [COUNT] [--keep FOLDER]
//
// COUNT defaults to 10000. Figures are printed with their ratio to a budget of
// 100 ms, the longest pause that still feels immediate.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "imaging/bitmap.h"
#include "model/project.h"
#include "ui/album_entry_model.h"
#include "ui/main_window.h"
#include "ui/qt_user_dialogs.h"
#include "ui/tab_files.h"
#include "ui/ui_services.h"

namespace {

namespace fs = std::filesystem;
constexpr double kBudgetMs = 100.0;

// Small photographs with a gradient that differs per file, so no two decode alike.
std::vector<std::string> MakePictures(const std::string& folder, int count) {
  fs::create_directories(folder);
  std::vector<std::string> paths;
  Bitmap picture(FreeImage_Allocate(320, 240, 24));
  for (int i = 0; i < count; ++i) {
    for (int y = 0; y < 240; ++y) {
      BYTE* line = FreeImage_GetScanLine(picture.get(), y);
      for (int x = 0; x < 320; ++x) {
        line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(x + i);
        line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(y * 2);
        line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(i * 7);
      }
    }
    char name[32];
    std::snprintf(name, sizeof name, "/IMG_%05d.jpg", i);
    paths.push_back(folder + name);
    if (!fs::exists(paths.back())) FreeImage_Save(FIF_JPEG, picture.get(), paths.back().c_str(), 75);
  }
  return paths;
}

void Figure(const char* what, double ms) {
  std::printf("%-44s %10.1f ms   %6.2f x budget\n", what, ms, ms / kBudgetMs);
}

constexpr const char* kHelp =
    "Usage: galvora-bench-album [COUNT] [--keep FOLDER]\n"
    "Imports COUNT generated JPEGs (10000) into one album through the window's add-files\n"
    "path and times the import, the first paint and scrolling against a 100 ms budget.\n"
    "  --keep FOLDER   make the pictures in FOLDER and keep them for the next run\n";

}  // namespace

int main(int argc, char** argv) {
  const BenchCommandLine line = ReadBenchCommandLine(argc, argv, {"--keep"}, kHelp);
  const int count = line.argument.empty() ? 10000 : WholeNumber("COUNT", line.argument, 1);
  std::string folder = line.values.count("--keep") ? line.values.at("--keep") : std::string();
  if (folder.empty()) folder = (fs::temp_directory_path() / ("galvora-bench-album-" + std::to_string(count))).string();
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);

  FreeImage_Initialise(FALSE);
  std::printf("making %d pictures in %s\n", count, folder.c_str());
  const std::vector<std::string> paths = MakePictures(folder, count);

  QApplication app(argc, argv);
  {
    CProject project;
    // Beside the build's resources/: the bench lies one folder below them.
    fs::path programFolder = fs::canonical("/proc/self/exe").parent_path();
    if (!fs::exists(programFolder / "resources")) programFolder = programFolder.parent_path();
    project.InitialiseFolders(programFolder.string() + "/");
    QtUserDialogs dialogs;
    UiServices services{project, dialogs, [](const std::string&) {}};
    CGalvoraDlg window(services);
    window.show();
    window.GoToPage(3);
    auto& albums = *dynamic_cast<CTabFiles*>(window.page(3));
    QApplication::processEvents();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      longestGap = std::max(longestGap, now - lastTick);
      lastTick = now;
    });
    clock.start();
    ticker.start(5);
    project.StartImportFiles(paths, "/");
    while (project.IsRunActive()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double importMs = static_cast<double>(clock.elapsed());
    ticker.stop();
    std::printf("imported %zu of %d images\n", project.items.size(), count);
    Figure("import, whole", importMs);
    std::printf("%-44s %10.0f images/s\n", "import rate", project.items.size() * 1000.0 / std::max(1.0, importMs));
    Figure("import, longest stall of the window", static_cast<double>(longestGap));

    CTabFilesListBox& list = *albums.list();
    const int convertedBefore = albums.entries()->convertedPictures();
    clock.restart();
    albums.ShowAlbum("/");
    list.doItemsLayout();
    list.viewport()->repaint();
    Figure("first paint of the album", static_cast<double>(clock.elapsed()));
    const int firstPaintPictures = albums.entries()->convertedPictures() - convertedBefore;
    std::printf("%-44s %10d of %zu\n", "thumbnails turned into pictures for it", firstPaintPictures,
                project.items.size());

    clock.restart();
    albums.RefreshAlbumViews();
    Figure("refresh of the views that ends an import", static_cast<double>(clock.elapsed()));

    // The list lays its entries out in batches between events; the window stays live meanwhile.
    QScrollBar& bar = *list.verticalScrollBar();
    clock.restart();
    qint64 longestEvent = 0;
    for (int unchanged = 0, maximum = -1; unchanged < 20;) {
      QElapsedTimer slice;
      slice.start();
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      longestEvent = std::max(longestEvent, slice.elapsed());
      unchanged = bar.maximum() == maximum ? unchanged + 1 : 0;
      maximum = bar.maximum();
    }
    Figure("layout of all entries, in batches", static_cast<double>(clock.elapsed()));
    Figure("layout, longest batch", static_cast<double>(longestEvent));

    qint64 slowest = 0;
    qint64 total = 0;
    int steps = 0;
    for (int value = 0; value <= bar.maximum(); value += std::max(1, bar.pageStep())) {
      clock.restart();
      bar.setValue(value);
      list.viewport()->repaint();
      const qint64 step = clock.elapsed();
      slowest = std::max(slowest, step);
      total += step;
      ++steps;
    }
    Figure("scroll one page, slowest step", static_cast<double>(slowest));
    Figure("scroll one page, mean step", steps ? static_cast<double>(total) / steps : 0.0);
    std::printf("%-44s %10d of %zu\n", "... after scrolling through all", albums.entries()->convertedPictures(),
                project.items.size());
    window.close();
  }
  FreeImage_DeInitialise();
  return 0;
}
