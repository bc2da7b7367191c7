// A numeric field of the settings pages: digits only; a value above the field's
// maximum is cut back at once, one below its minimum when the field is left or
// Enter is pressed. An emptied field wears a red frame and, left empty, gets its
// last value back. The ranges are the core's.
#pragma once

#include <QLineEdit>
#include <optional>

#include "model/page_values.h"

class NumericEdit : public QLineEdit {
  Q_OBJECT
 public:
  NumericEdit(NumericField field, QWidget* parent = nullptr);

  NumericField field() const { return field_; }
  // Shows `value` and remembers it as the one an emptied field returns to.
  void ShowValue(std::int32_t value);
  // The number in the field (maximum already applied); nothing while it is empty.
  std::optional<std::int32_t> Value() const;
  bool IsEmpty() const { return !Value().has_value(); }

 signals:
  // The user changed the field (typing, pasting, leaving it).
  void valueEdited();
  // The field became empty, or holds a number again.
  void emptinessChanged(bool empty);

 private:
  void Edited();
  void Finished();
  void MarkEmpty(bool empty);

  NumericField field_;
  std::int32_t last_ = 0;
  bool markedEmpty_ = false;
};
