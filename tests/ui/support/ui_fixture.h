// The ground of a window test: a project started on the build's resources with
// its own temporary home and configuration folders, recording dialogs, and a
// recorder of what was handed to the desktop. Also the test program's main.
#pragma once

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "model/project.h"
#include "support/test_support.h"
#include "ui/support/recording_dialogs.h"
#include "ui/ui_services.h"

namespace ui_testing {

class UiFixture {
 public:
  UiFixture();

  testing_support::TempDir home;
  CProject project;
  RecordingDialogs dialogs;
  std::vector<std::string> opened;  // every target handed to the desktop, in order
  UiServices services{project, dialogs, [this](const std::string& target) { opened.push_back(target); }};
};

// The build folder with "/" at the end: resources/ lies in it.
std::string BuildFolder();

// Before the QApplication: headless platform, sandbox and GPU off, fresh
// runtime, configuration and home folders for the whole test program.
void PrepareTestEnvironment();

}  // namespace ui_testing

// One QApplication for a whole test program, like QTEST_MAIN.
#define GALVORA_UI_TEST_MAIN(TestClass)                          \
  int main(int argc, char** argv) {                              \
    ui_testing::PrepareTestEnvironment();                        \
    QApplication app(argc, argv);                                \
    TestClass test;                                              \
    return QTest::qExec(&test, argc, argv);                      \
  }
