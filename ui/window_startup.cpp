// Start-up of the window program: message, dots per inch, the main window's loop.
#include "ui/window_startup.h"

#include <QEventLoop>
#include <QTimer>

#include "model/project.h"
#include "ui/main_window.h"
#include "ui/signal_close.h"
#include "ui/user_dialogs.h"

namespace {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

// For example, a ratio of 1.25 or 2.0 gives 120, while 1.0 or 1.1 gives 96.
int ScreenDpiFor(qreal devicePixelRatio) { return devicePixelRatio >= 1.25 ? 120 : 96; }

WindowStartup::WindowStartup(UserDialogs& dialogs, std::function<void(const std::string&)> openWithDesktop,
                             qreal devicePixelRatio, std::function<void(CGalvoraDlg&)> whenShown)
    : dialogs_(dialogs),
      openWithDesktop_(std::move(openWithDesktop)),
      devicePixelRatio_(devicePixelRatio),
      whenShown_(std::move(whenShown)) {}

void WindowStartup::ShowInformation(std::string_view caption, std::string_view text) {
  dialogs_.Information(nullptr, ToQString(caption), ToQString(text));
}

void WindowStartup::RunMainWindow(CProject& project) {
  // This is set before the window is built, so every page created by it sees the chosen dots per
  // inch.
  project.screenDpi = ScreenDpiFor(devicePixelRatio_);
  UiServices services{project, dialogs_, openWithDesktop_};
  CGalvoraDlg window(services);
  // A signal closes the window without its usual questions, and the loop ends the same way as on a
  // normal close.
  SignalClose closeOnSignal(window, [&window] { window.CloseWithoutQuestions(); });
  QEventLoop loop;
  QObject::connect(&window, &CGalvoraDlg::closed, &loop, &QEventLoop::quit);
  window.show();
  // The zero-delay timer runs whenShown_ only once the loop below is running and the window has
  // been shown.
  if (whenShown_) QTimer::singleShot(0, &window, [this, &window] { whenShown_(window); });
  loop.exec();
  // The loop ends on the window's closed signal; WaitForRun is called only after that, while the
  // window still exists.
  project.WaitForRun();
}
