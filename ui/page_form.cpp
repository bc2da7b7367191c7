// Building blocks of the page forms.
#include "ui/page_form.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/page_values.h"
#include "ui/info_dialog.h"
#include "ui/numeric_edit.h"
#include "ui/static_block.h"
#include "ui/ui_services.h"
#include "ui/user_dialogs.h"

namespace page_form {
namespace {

constexpr const char* kLockedByType = "Durch die gewählte Projektart festgelegt.";
constexpr const char* kChooseTemplateFirst =
    "Bitte wählen Sie zuerst auf der Seite „Projektauswahl“ eine Vorlage aus.";

// This gives "Breite:" with spaces around it as "Breite", for use as an accessible name.
QString Plain(const QString& label) {
  QString name = label.trimmed();
  if (name.endsWith(':')) name.chop(1);
  return name;
}

}  // namespace

QLabel* Label(const QString& text, QWidget* field, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(field);
  // A name the field already has is kept; only a nameless field takes the label's text.
  if (field->accessibleName().isEmpty()) field->setAccessibleName(Plain(text));
  return label;
}

QLabel* Note(const QString& text, QWidget* field, QWidget* parent) {
  auto* note = new QLabel(text, parent);
  note->setWordWrap(true);
  // The note's text becomes the field's accessible description, so a screen reader reads it with
  // the field.
  field->setAccessibleDescription(text);
  return note;
}

QWidget* Section(const QString& title, QLayout* content, const ShellColours& colours, QWidget* parent) {
  auto* section = new QWidget(parent);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The title is indented by three spaces. The frame gets stretch 1, so it takes any extra height
  // and the title block keeps its size.
  column->addWidget(new CStaticBlock(QStringLiteral("   ") + title, colours, section));
  auto* frame = new CStaticFrame(colours, section);
  frame->setLayout(content);
  column->addWidget(frame, 1);
  return section;
}

QPushButton* Button(const QString& text, const QString& objectName, const QIcon& picture, QWidget* parent) {
  auto* button = new QPushButton(picture, text, parent);
  button->setObjectName(objectName);
  button->setAccessibleName(text);
  return button;
}

// A disabled control tells in its tooltip why: either the project type fixes it, or no template
// has been chosen yet. Enabling it clears the tooltip.
void Lock(QWidget* control, bool enabled, bool templateChosen) {
  control->setEnabled(enabled);
  if (enabled) {
    control->setToolTip({});
    return;
  }
  control->setToolTip(QString::fromUtf8(templateChosen ? kLockedByType : kChooseTemplateFirst));
}

void ChainTabOrder(const QList<QWidget*>& order) {
  // Each control is chained to the one before it: [a, b, c] sets a→b and b→c. A list of fewer than
  // two controls changes nothing.
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void ShowText(QLineEdit* edit, const std::string& value) {
  const QString text = QString::fromStdString(value);
  // setText on unchanged text would still move the cursor to the end and emit textChanged, so it
  // is skipped when the text already matches.
  if (edit->text() != text) edit->setText(text);
}

EmptyFieldNote::EmptyFieldNote(const QList<NumericEdit*>& fields, QWidget* parent)
    : QLabel(Text(kEnterIntegerMessage), parent), fields_(fields) {
  setObjectName("emptyFieldNote");
  QPalette red = palette();
  red.setColor(QPalette::WindowText, QColor(0xD0, 0, 0));
  setPalette(red);
  // Every field's change of emptiness re-checks all fields. The call right after sets the first
  // text before any field has changed.
  for (NumericEdit* field : fields_) connect(field, &NumericEdit::emptinessChanged, this, &EmptyFieldNote::Refresh);
  Refresh();
}

void EmptyFieldNote::Refresh() {
  bool anyEmpty = false;
  // The note stays visible while even one field is empty.
  for (NumericEdit* field : fields_) anyEmpty = anyEmpty || field->IsEmpty();
  // Keeps its room in the layout so that nothing moves when it appears.
  setText(anyEmpty ? Text(kEnterIntegerMessage) : QString(" "));
}

// Only the first empty field is warned about and given focus, and false comes back. The result is
// true when no field is empty, including for an empty list.
bool CheckNoneEmpty(const QList<NumericEdit*>& fields, UiServices& services, QWidget* page) {
  for (NumericEdit* field : fields) {
    if (!field->IsEmpty()) continue;
    services.dialogs.Warning(page, kProductTitle, Text(kEnterIntegerMessage));
    field->setFocus();
    return false;
  }
  return true;
}

}  // namespace page_form
