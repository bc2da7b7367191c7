// The numeric field: validator, cutting to the range, the red frame.
#include "ui/numeric_edit.h"

#include <QRegularExpressionValidator>

NumericEdit::NumericEdit(NumericField field, QWidget* parent) : QLineEdit(parent), field_(field) {
  setObjectName(QString::fromUtf8(RangeOf(field).name.data(), static_cast<int>(RangeOf(field).name.size())));
  // The pattern admits the empty string, so a field can be emptied, but no sign or separator can
  // be typed.
  setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
  setMaxLength(12);
  connect(this, &QLineEdit::textEdited, this, &NumericEdit::Edited);
  connect(this, &QLineEdit::editingFinished, this, &NumericEdit::Finished);
}

void NumericEdit::ShowValue(std::int32_t value) {
  last_ = value;
  setText(QString::number(value));
  MarkEmpty(false);
}

std::optional<std::int32_t> NumericEdit::Value() const { return TypedValue(field_, text().toStdString()); }

void NumericEdit::Edited() {
  const std::optional<std::int32_t> value = Value();
  if (!value) {
    MarkEmpty(true);
    emit valueEdited();
    return;
  }
  // Value applies the maximum, so a typed number above it gets its text rewritten; with a maximum
  // of 100, typing 250 shows 100 at once. Leading zeros such as "007" give 7 but stay as typed,
  // since 7 is not the maximum.
  if (QString::number(*value) != text() && *value == RangeOf(field_).maximum) setText(QString::number(*value));
  last_ = *value;
  MarkEmpty(false);
  emit valueEdited();
}

void NumericEdit::Finished() {
  const std::optional<std::int32_t> value = Value();
  // An empty field falls back to the last value; a number is cut to the range. Nothing is redrawn
  // when the number already lies in range and the field was not marked empty.
  const std::int32_t kept = value ? CutToRange(field_, *value) : last_;
  if (value && *value == kept && !markedEmpty_) return;
  ShowValue(kept);
  emit valueEdited();
}

void NumericEdit::MarkEmpty(bool empty) {
  // The guard makes emptinessChanged fire only on a real change, not on every keystroke.
  if (empty == markedEmpty_) return;
  markedEmpty_ = empty;
  setStyleSheet(empty ? "QLineEdit { border: 2px solid #D00000; }" : QString());
  emit emptinessChanged(empty);
}
