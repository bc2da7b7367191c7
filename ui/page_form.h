// What the settings pages and the IPTC dialog share to build their forms:
// labelled fields, sections, locked controls with the reason as tool tip, the
// note and the message about an empty numeric field.
#pragma once

#include <QLabel>
#include <QList>
#include <QString>
#include <string>
#include <string_view>

#include "ui/shell_colours.h"

class NumericEdit;
class QLayout;
class QLineEdit;
class QPushButton;
struct UiServices;

namespace page_form {

inline QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A label in front of `field`: its buddy, and the field's accessible name.
QLabel* Label(const QString& text, QWidget* field, QWidget* parent);
// A note beside a field (ranges, units), read by screen readers with it.
QLabel* Note(const QString& text, QWidget* field, QWidget* parent);
// A header bar ("   " + title) over a framed panel that holds `content`.
QWidget* Section(const QString& title, QLayout* content, const ShellColours& colours, QWidget* parent);
// A push button with a small picture at its left and `text` as accessible name.
QPushButton* Button(const QString& text, const QString& objectName, const QIcon& picture, QWidget* parent);
// Enables or locks a control; a locked one tells why in its tool tip.
void Lock(QWidget* control, bool enabled, bool templateChosen);
// Each widget follows the one before it when Tab is pressed.
void ChainTabOrder(const QList<QWidget*>& order);
// A line edit's text from a UTF-8 value, without moving the cursor when equal.
void ShowText(QLineEdit* edit, const std::string& value);

// The page's note while a numeric field is empty: "Enter an integer.".
class EmptyFieldNote : public QLabel {
 public:
  EmptyFieldNote(const QList<NumericEdit*>& fields, QWidget* parent);
  void Refresh();

 private:
  QList<NumericEdit*> fields_;
};

// Before an action reads the page: the first empty field gets the message and
// the focus, and the read fails. Every other field has been read already.
bool CheckNoneEmpty(const QList<NumericEdit*>& fields, UiServices& services, QWidget* page);

}  // namespace page_form
