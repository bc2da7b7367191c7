// A main window on the real pages with pictures made by code, and the helpers
// the album, create and output page tests share: waiting for a worker, reading
// the album list's entries.
#pragma once

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "ui/main_window.h"
#include "ui/support/ui_fixture.h"

class CTabFiles;

namespace ui_testing {

class WindowFixture : public UiFixture {
 public:
  WindowFixture();
  ~WindowFixture();

  CGalvoraDlg& window() { return *window_; }
  CTabFiles& albums() const;
  template <typename Page>
  Page& page(int index) const {
    return *dynamic_cast<Page*>(window_->page(index));
  }

  // Writes a picture below `home` ("a/b.jpg" makes the folder a) and returns its path.
  std::string Picture(const std::string& relative, int width = 160, int height = 96);
  // Carries out events until the project's worker has ended (at most 30 s).
  bool WaitForWorker();

  // The album list's entries as drawn: their three lines joined by "|".
  QStringList Entries() const;

 private:
  std::unique_ptr<CGalvoraDlg> window_;
};

}  // namespace ui_testing
