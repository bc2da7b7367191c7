// The rules of the settings pages' values: size rows and their presets, the
// caption options, the numeric ranges and the reading of a numeric edit.
#include "model/page_values.h"

#include <algorithm>
#include <charconv>

#include "platform/ascii_text.h"

// Rows A and B are matched by name; any other row falls through to row C.
SizeRowState& RowState(ImageSettingsValues& values, SizeRow row) {
  if (row == SizeRow::A) return values.rowA;
  if (row == SizeRow::B) return values.rowB;
  return values.rowC;
}

// Shares the mutable overload's lookup through const_cast; the reference it gets back is only
// handed out as const, so nothing is written through it.
const SizeRowState& RowState(const ImageSettingsValues& values, SizeRow row) {
  return RowState(const_cast<ImageSettingsValues&>(values), row);
}

std::int32_t& RowWidth(ImageSettingsValues& values, SizeRow row) {
  if (row == SizeRow::A) return values.widthA;
  if (row == SizeRow::B) return values.widthB;
  return values.widthC;
}

std::int32_t& RowHeight(ImageSettingsValues& values, SizeRow row) {
  if (row == SizeRow::A) return values.heightA;
  if (row == SizeRow::B) return values.heightB;
  return values.heightC;
}

// Row A gets the 20-entry list and rows B and C share the 21-entry one, so one index can mean
// different entries: index 2 is "40 x 30" in row A but "(Orginalbild)" in rows B and C.
std::span<const std::string_view> SizePresets(SizeRow row) {
  if (row == SizeRow::A) return kSizePresetsA;
  return kSizePresetsBC;
}

namespace {

// Leading blanks skipped, then digits up to the first other character.
std::int32_t LeadingNumber(std::string_view text) {
  // Leading blanks go here. Digit reading then stops at the first non-digit, so " 768" gives 768,
  // "1024 " gives 1024, and an empty or blank text gives 0.
  text = platform::TrimBlanks(text);
  std::int32_t value = 0;
  for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The value is checked before it is multiplied, so it is at most 99999999 and the next step
    // reaches at most 999999999, within int32. For example, "12345678901" reads as 123456789 and
    // the remaining digits are ignored.
    if (value > 99999999) break;  // far beyond every range; keeps the sum in 32 bits
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::pair<std::int32_t, std::int32_t> ParsePresetSize(std::string_view text) {
  // For "1024 x 768", the split at the 'x' gives "1024 " and " 768", which read as 1024 and 768.
  // The three bracketed entries contain no lower-case 'x', so they take the early return.
  std::size_t x = text.find('x');
  if (x == std::string_view::npos) return {0, 0};
  return {LeadingNumber(text.substr(0, x)), LeadingNumber(text.substr(x + 1))};
}

bool SelectSizePreset(ImageSettingsValues& values, SizeRow row, int index) {
  std::span<const std::string_view> presets = SizePresets(row);
  // Checked against the row's own list length: 20 for row A, 21 for rows B and C.
  if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) return false;
  SizeRowState& state = RowState(values, row);
  std::string_view text = presets[static_cast<std::size_t>(index)];
  state.presetIndex = index;
  // Only the width and height locks change here; listEnabled is left as the template set it.
  bool fixed = text == "(Kein Bild)" || text == "(Orginalbild)";
  state.widthEnabled = !fixed;
  state.heightEnabled = !fixed;
  std::pair<std::int32_t, std::int32_t> size = ParsePresetSize(text);
  // The parse gives 0 x 0 for "(Orginalbild)", so the original-size marker replaces it for both
  // dimensions.
  if (text == "(Orginalbild)") size = {kOriginalSize, kOriginalSize};
  RowWidth(values, row) = size.first;
  RowHeight(values, row) = size.second;
  return true;
}

// The clicked flag is set first. Switching an option off ends there and touches no other flag.
void SwitchCaptionOption(ProjectSettingsValues& values, CaptionOption option, bool on) {
  switch (option) {
    case CaptionOption::Iptc: values.captionFromIptc = on; break;
    case CaptionOption::JpegComment: values.captionFromJpegComment = on; break;
    case CaptionOption::Exif: values.captionFromExif = on; break;
    case CaptionOption::FileName: values.captionFromFileName = on; break;
  }
  if (!on) return;
  // Switching on an import option (IPTC, JPEG comment, EXIF) clears only the file-name option, so
  // several import options can stay on together.
  if (option != CaptionOption::FileName) {
    values.captionFromFileName = false;
    return;
  }
  // Switching on the file-name option clears all three import options.
  values.captionFromIptc = false;
  values.captionFromJpegComment = false;
  values.captionFromExif = false;
}

// RangeOf indexes this table by the enum's value, so the entries must stay in NumericField's
// declaration order. FindNumericField matches on the name column instead.
const std::array<NumericRange, 18> kNumericRanges = {{
    {NumericField::widthA, "widthA", 0, 9999},
    {NumericField::heightA, "heightA", 0, 9999},
    {NumericField::widthB, "widthB", 0, 9999},
    {NumericField::heightB, "heightB", 0, 9999},
    {NumericField::widthC, "widthC", 0, 9999},
    {NumericField::heightC, "heightC", 0, 9999},
    {NumericField::quality, "quality", 25, 100},
    {NumericField::watermarkTransparency, "watermarkTransparency", 1, 255},
    {NumericField::watermarkSize, "watermarkSize", 1, 100},
    {NumericField::watermarkOffsetX, "watermarkOffsetX", 0, 200},
    {NumericField::watermarkOffsetY, "watermarkOffsetY", 0, 200},
    {NumericField::columns, "columns", 1, 100},
    {NumericField::rows, "rows", 0, 100},
    {NumericField::slideDuration, "slideDuration", 1000, 120000},
    {NumericField::tableWidth, "tableWidth", 0, 10000},
    {NumericField::tableBorder, "tableBorder", 0, 10},
    {NumericField::cellSpacing, "cellSpacing", 0, 100},
    {NumericField::cellPadding, "cellPadding", 0, 100},
}};

const NumericRange& RangeOf(NumericField field) {
  return kNumericRanges[static_cast<std::size_t>(field)];
}

// A linear search over the 18 names with exact, case-sensitive comparison; an unknown name gives
// nothing.
std::optional<NumericField> FindNumericField(std::string_view name) {
  for (const NumericRange& range : kNumericRanges) {
    if (range.name == name) return range.field;
  }
  return std::nullopt;
}

bool IsInRange(NumericField field, std::int64_t value) {
  const NumericRange& range = RangeOf(field);
  return value >= range.minimum && value <= range.maximum;
}

// The maximum is tested first, so for quality (25 to 100) an input of 120 gives 100 and an input
// of 10 gives 25.
std::int32_t CutToRange(NumericField field, std::int64_t value) {
  const NumericRange& range = RangeOf(field);
  if (value > range.maximum) return range.maximum;
  if (value < range.minimum) return range.minimum;
  return static_cast<std::int32_t>(value);
}

// The cellPadding case breaks out to the return after the switch, so every path returns a
// reference to a real member.
std::int32_t& FieldValue(ImageSettingsValues& image, ProjectSettingsValues& project,
                         NumericField field) {
  switch (field) {
    case NumericField::widthA: return image.widthA;
    case NumericField::heightA: return image.heightA;
    case NumericField::widthB: return image.widthB;
    case NumericField::heightB: return image.heightB;
    case NumericField::widthC: return image.widthC;
    case NumericField::heightC: return image.heightC;
    case NumericField::quality: return image.quality;
    case NumericField::watermarkTransparency: return image.watermarkTransparency;
    case NumericField::watermarkSize: return image.watermarkSize;
    case NumericField::watermarkOffsetX: return image.watermarkOffsetX;
    case NumericField::watermarkOffsetY: return image.watermarkOffsetY;
    case NumericField::columns: return project.columns;
    case NumericField::rows: return project.rows;
    case NumericField::slideDuration: return project.slideDuration;
    case NumericField::tableWidth: return project.tableWidth;
    case NumericField::tableBorder: return project.tableBorder;
    case NumericField::cellSpacing: return project.cellSpacing;
    case NumericField::cellPadding: break;
  }
  return project.cellPadding;
}

std::int32_t FieldValue(const ImageSettingsValues& image, const ProjectSettingsValues& project,
                        NumericField field) {
  // The const overload reuses the mutable lookup and returns the value by copy, so the caller
  // cannot write through it.
  return FieldValue(const_cast<ImageSettingsValues&>(image), const_cast<ProjectSettingsValues&>(project), field);
}

bool IsFieldEnabled(const ImageSettingsValues& image, const ProjectSettingsValues& project,
                    NumericField field) {
  // Only the list and width locks are read here. SelectSizePreset always sets the width and height
  // locks to the same value.
  const auto rowOpen = [&](SizeRow row) {
    const SizeRowState& state = RowState(image, row);
    return state.listEnabled || state.widthEnabled;
  };
  switch (field) {
    case NumericField::widthA:
    case NumericField::heightA: return rowOpen(SizeRow::A);
    case NumericField::widthB:
    case NumericField::heightB: return rowOpen(SizeRow::B);
    case NumericField::widthC:
    case NumericField::heightC: return rowOpen(SizeRow::C);
    case NumericField::columns:
    case NumericField::rows: return project.columnsRowsEnabled;
    case NumericField::slideDuration: return project.slideshowOptionsEnabled;
    case NumericField::tableWidth: return project.tableWidthEnabled;
    case NumericField::tableBorder: return project.tableBorderEnabled;
    case NumericField::cellSpacing: return project.cellSpacingEnabled;
    case NumericField::cellPadding: return project.cellPaddingEnabled;
    // Reached by quality, watermarkTransparency, watermarkSize and both watermark offsets.
    default: return true;  // quality and the watermark are never locked
  }
}

std::optional<std::int64_t> ReadIntegerText(std::string_view text) {
  text = platform::TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  // from_chars rejects a leading '+', so one '+' is removed here. "+-5" is refused, because
  // from_chars would otherwise read the "-5" that follows.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  // The text is parsed into int32 even though the result is int64. A number outside the int32
  // range makes from_chars report an error, so the function returns nothing.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Any trailing character fails the parse: "12abc" gives nothing, while " +42 " gives 42 after
  // trimming.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
