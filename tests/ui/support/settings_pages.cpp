// The three pages side by side in one widget, and typing helpers.
#include "ui/support/settings_pages.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/project.h"
#include "support/test_support.h"

namespace ui_testing {

// The three pages share one window widget as parent and use the colours of the same project.
SettingsPages::SettingsPages(UiFixture& fixture)
    : projectPage(new CTabProject(fixture.services, ColoursOf(fixture.project), &window)),
      imagePage(new CTabOptions(fixture.services, ColoursOf(fixture.project), &window)),
      settingsPage(new CTabOptions2(fixture.services, ColoursOf(fixture.project), &window)) {
  auto* layout = new QVBoxLayout(&window);
  for (QWidget* page : {static_cast<QWidget*>(projectPage), static_cast<QWidget*>(imagePage),
                        static_cast<QWidget*>(settingsPage)}) {
    layout->addWidget(page);
  }
  // The project page is set up and template 0 is applied before the other two pages show their
  // values, so those pages show what the template set.
  projectPage->SetUpPage();
  fixture.project.ApplyTemplate(0);
  imagePage->ShowValues();
  settingsPage->ShowValues();
}

bool SettingsPages::Choose(int projectType) {
  // QTreeWidgetItemIterator visits every item, nested ones too. The first item whose number under
  // kNumberRole equals projectType becomes current. If none does, the result is false.
  for (QTreeWidgetItemIterator it(projectPage->tree()); *it; ++it) {
    if ((*it)->data(0, CTabProject::kNumberRole).toInt() != projectType) continue;
    projectPage->tree()->setCurrentItem(*it);
    return true;
  }
  return false;
}

void WriteTemplate(const std::string& folder, int projectType, const std::string& text) {
  // The file name is folder, then the type, then ".config": folder "/t/" with type 4 gives
  // "/t/4.config". The folder is joined as text, so it must end with a separator.
  testing_support::WriteBytes(folder + std::to_string(projectType) + ".config", text);
}

void TypeOver(QWidget* edit, const QString& keys) {
  // Selecting all makes the typed keys replace the text. With no keys, one Backspace clears the
  // selection.
  if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
  if (keys.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Backspace);
    return;
  }
  for (const QChar c : keys) {
    // Each character is sent as the key's text with Key_unknown, so letters such as umlauts arrive
    // as typed text.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace ui_testing
