// The window program's part of the start: the "already running" message, the
// screen's dots per inch, and the main window until it has closed.
#pragma once

#include <QtGlobal>
#include <functional>

#include "model/program_start.h"
#include "ui/ui_services.h"

class CGalvoraDlg;

// 120 for a screen that Qt scales by at least 1.25, else 96. It chooses the
// larger header and info pictures; no resolution is refused, as Qt scales the
// whole window.
int ScreenDpiFor(qreal devicePixelRatio);

class WindowStartup final : public StartupFrontEnd {
 public:
  // `whenShown` runs once the window is on the screen (tests close it there).
  WindowStartup(UserDialogs& dialogs, std::function<void(const std::string&)> openWithDesktop,
                qreal devicePixelRatio, std::function<void(CGalvoraDlg&)> whenShown = {});

  void ShowInformation(std::string_view caption, std::string_view text) override;
  void RunMainWindow(CProject& project) override;

 private:
  UserDialogs& dialogs_;
  std::function<void(const std::string&)> openWithDesktop_;
  qreal devicePixelRatio_;
  std::function<void(CGalvoraDlg&)> whenShown_;
};
