// `galvora`: the window program. Checks for a display, prepares Qt for the
// pages' browser, and hands the start to the core's StartProgram.
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/project.h"
#include "platform/program_path.h"
#include "platform/shell.h"
#include "ui/qt_user_dialogs.h"
#include "ui/window_startup.h"

namespace {

bool HasVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Without a display Qt would abort. A platform the user chose that needs no
// display (offscreen, vnc, ...) is trusted.
bool HasDisplay() {
  if (HasVariable("DISPLAY") || HasVariable("WAYLAND_DISPLAY")) return true;
  if (!HasVariable("QT_QPA_PLATFORM")) return false;
  const std::string platform = std::getenv("QT_QPA_PLATFORM");
  return platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "galvora: no display found (DISPLAY is not set); use galvora-cli without a display\n");
    return 1;
  }
  // Chromium refuses to start as root with its sandbox on.
  if (geteuid() == 0 && !HasVariable("QTWEBENGINE_DISABLE_SANDBOX")) {
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    std::fprintf(stderr, "galvora: running as root, the pages' browser runs without its sandbox\n");
  }
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Galvora");
  QApplication::setDesktopFileName("galvora");

  QTranslator qtGerman;
  if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtGerman);
  }

  QtUserDialogs dialogs;
  WindowStartup startup(dialogs, platform::OpenWithDesktop, QGuiApplication::primaryScreen()->devicePixelRatio());
  CProject project;
  return StartProgram(project, platform::ExecutablePath(), startup);
}
