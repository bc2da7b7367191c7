// The window tests' environment and project fixture.
#include "ui/support/ui_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace ui_testing {
namespace {

void SetFolderVariable(const char* name, const std::string& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  setenv(name, folder.c_str(), 1);
}

}  // namespace

std::string BuildFolder() { return std::string(GALVORA_BINARY_DIR) + "/"; }

void PrepareTestEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
  // Lives as long as the test program.
  static const testing_support::TempDir base;
  SetFolderVariable("XDG_RUNTIME_DIR", base / "runtime");
  SetFolderVariable("XDG_CONFIG_HOME", base / "config");
  SetFolderVariable("HOME", base / "home");
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  testing_support::EnsureFreeImage();
}

UiFixture::UiFixture() {
  // Each fixture gets its own settings file and documents folder.
  SetFolderVariable("XDG_CONFIG_HOME", home / "config");
  SetFolderVariable("HOME", home / "home");
  project.InitialiseFolders(BuildFolder());
}

}  // namespace ui_testing
