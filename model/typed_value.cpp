// A numeric edit's text while the user types it: a pasted number of any length
// is cut to the field's maximum rather than refused.
#include "model/page_values.h"
#include "platform/ascii_text.h"

std::optional<std::int32_t> TypedValue(NumericField field, std::string_view text) {
  const NumericRange& range = RangeOf(field);
  if (std::optional<std::int64_t> value = ReadIntegerText(text)) {
    return *value > range.maximum ? range.maximum : static_cast<std::int32_t>(*value);
  }
  const std::string_view digits = platform::TrimBlanks(text);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return range.maximum;  // digits beyond the integer range
}
