// The first three pages of the window under one parent, as the window holds
// them, over a fixture's project; and small helpers to reach their controls.
#pragma once

#include <QTest>
#include <QWidget>
#include <string>

#include "ui/support/ui_fixture.h"
#include "ui/tab_options.h"
#include "ui/tab_options2.h"
#include "ui/tab_project.h"

namespace ui_testing {

struct SettingsPages {
  explicit SettingsPages(UiFixture& fixture);
  // Selects the catalogue node carrying `projectType`, as a click does; false when none does.
  bool Choose(int projectType);

  QWidget window;
  CTabProject* projectPage;
  CTabOptions* imagePage;
  CTabOptions2* settingsPage;
};

// The control named `name` below `parent`; fails the test when there is none.
template <typename T>
T* Control(QWidget* parent, const QString& name) {
  T* control = parent->findChild<T*>(name);
  if (!control) qWarning("no control %s", qPrintable(name));
  return control;
}

// Writes `text` as the configuration file of `projectType` into `folder`.
void WriteTemplate(const std::string& folder, int projectType, const std::string& text);

// Selects all of a line edit's text and types `keys` over it, as a user does.
void TypeOver(QWidget* edit, const QString& keys);

}  // namespace ui_testing
