// A numeric edit's text while typing: refused, kept, or cut to the maximum.
#include <gtest/gtest.h>

#include "model/page_values.h"

namespace {

TEST(TypedValue, CutsOnlyTheMaximumWhileTyping) {
  const struct {
    NumericField field;
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {NumericField::widthA, "10000", 9999},
      {NumericField::widthA, "640", 640},
      {NumericField::slideDuration, "2", 2},  // the minimum waits for leaving the field
      {NumericField::slideDuration, "2500", 2500},
      {NumericField::slideDuration, "999999", 120000},
      {NumericField::columns, "0", 0},
      {NumericField::tableBorder, "123456789012345678901234567890", 10},  // pasted, beyond 64 bits
      {NumericField::watermarkTransparency, "00300", 255},
      {NumericField::rows, "", std::nullopt},
      {NumericField::rows, "abc", std::nullopt},
      {NumericField::rows, "12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedValue(c.field, c.text), c.value) << c.text;
}

}  // namespace
