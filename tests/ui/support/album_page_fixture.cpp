// The window on real pages.
#include "ui/support/album_page_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>

#include "support/test_support.h"
#include "ui/album_entry_model.h"
#include "ui/tab_files.h"

namespace ui_testing {

// The window uses the fixture's services, so its dialogs are the recording ones.
WindowFixture::WindowFixture() : window_(std::make_unique<CGalvoraDlg>(services)) {
  window_->show();
  // The pages start as after choosing a web album: albums allowed, the album page shown.
  project.albumsAllowed = true;
  albums().ShowValues();
  // Index 3 is the album page, the same index albums() reads.
  window_->GoToPage(3);
}

WindowFixture::~WindowFixture() {
  // The worker is waited for while the window still exists; only then is the window destroyed.
  WaitForWorker();
  window_.reset();
}

CTabFiles& WindowFixture::albums() const { return page<CTabFiles>(3); }

std::string WindowFixture::Picture(const std::string& relative, int width, int height) {
  const std::string path = home / relative;
  // Missing parent folders are created first, so a path such as "a/b.jpg" can be written.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  testing_support::WritePicture(path, width, height);
  return path;
}

bool WindowFixture::WaitForWorker() {
  QElapsedTimer timer;
  timer.start();
  // Events are carried out in 10 ms slices for at most 30000 ms. If the worker still runs after
  // that, the result is false.
  while (project.IsRunActive() && timer.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // One more pass delivers the events queued as the worker ended.
  QCoreApplication::processEvents();
  return !project.IsRunActive();
}

QStringList WindowFixture::Entries() const {
  QStringList texts;
  const AlbumEntryModel& model = *albums().entries();
  for (int row = 0; row < model.rowCount(); ++row) {
    // The line breaks inside an entry become "|", so a three-line entry reads as "a|b|c".
    texts << model.data(model.index(row), Qt::DisplayRole).toString().replace(u'\n', u'|');
  }
  return texts;
}

}  // namespace ui_testing
