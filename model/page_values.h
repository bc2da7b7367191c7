// The values of the settings pages and the create page, with the enabled state
// of every control a template can lock. The GUI shows these; the CLI fills them.
// Every value that a run takes carries the name of its JobSettings field, so the
// create command copies field to field. The rules that check or preset a value
// (ranges, presets, colour texts, the project name) live here once.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "imaging/fit_to_box.h"

// ---- Lists shown by the pages, in their order ----

// Preset list A has no "(Orginalbild)" entry; lists B and C have it at index 2.
inline constexpr std::array<std::string_view, 20> kSizePresetsA = {
    "(Kein Bild)",  "(Benutzer)",  "40 x 30",     "80 x 60",     "100 x 75",
    "120 x 90",     "160 x 120",   "200 x 150",   "320 x 240",   "400 x 300",
    "640 x 480",    "800 x 600",   "1024 x 768",  "1200 x 900",  "1280 x 1024",
    "1600 x 1200",  "1680 x 1050", "2048 x 1536", "2272 x 1704", "3264 x 2448"};
inline constexpr std::array<std::string_view, 21> kSizePresetsBC = {
    "(Kein Bild)",  "(Benutzer)",  "(Orginalbild)", "40 x 30",     "80 x 60",
    "100 x 75",     "120 x 90",    "160 x 120",     "200 x 150",   "320 x 240",
    "400 x 300",    "640 x 480",   "800 x 600",     "1024 x 768",  "1200 x 900",
    "1280 x 1024",  "1600 x 1200", "1680 x 1050",   "2048 x 1536", "2272 x 1704",
    "3264 x 2448"};
inline constexpr int kPresetNoImage = 0;   // "(Kein Bild)"
inline constexpr int kPresetUser = 1;      // "(Benutzer)"
inline constexpr int kPresetOriginal = 2;  // "(Orginalbild)", lists B and C only
using imaging::IsOriginalBox;
using imaging::kOriginalSize;

inline constexpr std::array<std::string_view, 5> kFormatNames = {
    "JPEG Image Format (*.jpg)", "Portable Network Graphics (*.png)",
    "Windows Bitmap (*.bmp)", "Tagged Image File Format (*.tif)",
    "Graphics Interchange Format (*.gif)"};
inline constexpr std::array<std::string_view, 4> kFilterNames = {
    "Box (wenig Glättung, sehr schnell)", "Bi-Cubic (sehr gute Ergebnisse)",
    "Bi-Linear (gute Ergebnisse, schnell)", "B-Spline (sehr starke Glättung, langsam)"};
inline constexpr std::array<std::string_view, 9> kWatermarkPositions = {
    "Zentriert", "Oben-Links",  "Oben-Mitte",  "Oben-Rechts", "Links",
    "Rechts",    "Unten-Links", "Unten-Mitte", "Unten-Rechts"};
// Sorted as the font list shows it: "(Standard)" first.
inline constexpr std::array<std::string_view, 9> kFontFaces = {
    "(Standard)", "Arial",           "Comic Sans MS", "Courier New", "Georgia",
    "Impact",     "Times New Roman", "Trebuchet MS",  "Verdana"};

// A colour or font value the user has not set.
inline constexpr std::string_view kStandardValue = "(Standard)";

inline constexpr std::string_view kNoTemplateRulesText =
    "Bitte wählen Sie auf der Startseite (Projektauswahl) eine Vorlage aus, um die "
    "Bildeinstellungen vornehmen zu können.";

// ---- Image settings page ----

// What one size row shows besides its width and height.
struct SizeRowState {
  int presetIndex = kPresetNoImage;  // entry shown in the row's preset list
  bool listEnabled = false;
  bool widthEnabled = false;
  bool heightEnabled = false;
};

enum class SizeRow { A, B, C };

struct ImageSettingsValues {
  std::int32_t widthA = 0, heightA = 0;
  std::int32_t widthB = 0, heightB = 0;
  std::int32_t widthC = 0, heightC = 0;
  std::string prefixA = "gvra", prefixB = "gvrb", prefixC = "gvrc";
  std::string storageFolder = "images";
  std::int32_t filterIndex = 2;  // "Bi-Linear (gute Ergebnisse, schnell)"
  std::int32_t formatIndex = 0;
  std::int32_t quality = 75;
  std::string watermarkFile;
  std::int32_t watermarkPosition = 0;
  std::int32_t watermarkTransparency = 150;
  std::int32_t watermarkSize = 50;
  std::int32_t watermarkOffsetX = 0;
  std::int32_t watermarkOffsetY = 0;
  // Batch conversion: each output named after its source instead of numbered.
  bool keepNames = false;

  // Locked until a template is chosen.
  SizeRowState rowA, rowB, rowC;
  bool formatEnabled = false;
  bool keepNamesEnabled = false;  // batch conversion (3001) only
  // The rules text beside the size table; its picture follows sizeRulesFamily.
  std::string sizeRulesText{kNoTemplateRulesText};
  std::int32_t sizeRulesFamily = 0;  // 0 for none, else 1000, 2001, 2002, 2003, 3001, 4000, ...
};

SizeRowState& RowState(ImageSettingsValues& values, SizeRow row);
const SizeRowState& RowState(const ImageSettingsValues& values, SizeRow row);
std::int32_t& RowWidth(ImageSettingsValues& values, SizeRow row);
std::int32_t& RowHeight(ImageSettingsValues& values, SizeRow row);

// The preset list's entries of a row (A has no "(Orginalbild)").
std::span<const std::string_view> SizePresets(SizeRow row);

// The user picks entry `index` of a row's preset list: "(Kein Bild)" gives 0 x 0
// and locks the edits, "(Orginalbild)" 9999 x 9999 and locks them, anything else
// unlocks them and parses "W x H" ("(Benutzer)" gives 0 x 0). An index outside
// the list changes nothing and returns false.
bool SelectSizePreset(ImageSettingsValues& values, SizeRow row, int index);

// Width and height of a preset text: the leading numbers before and after the
// first lower-case "x"; no "x" gives 0 x 0.
std::pair<std::int32_t, std::int32_t> ParsePresetSize(std::string_view text);

// ---- Project settings page ----

struct ProjectSettingsValues {
  std::int32_t columns = 1;
  std::int32_t rows = 0;  // 0 = all images on one page
  std::string ownPage;
  bool captionFromIptc = true;
  bool captionFromJpegComment = true;
  bool captionFromExif = false;
  bool captionFromFileName = false;
  bool fadeEffect = false;
  std::int32_t slideDuration = 5000;
  bool noJavaScript = false;
  std::int32_t tableWidth = 0;
  std::int32_t tableBorder = 0;
  std::int32_t cellSpacing = 0;
  std::int32_t cellPadding = 0;
  std::string backgroundColor{kStandardValue};
  std::string borderColor{kStandardValue};
  std::string fontFace{kStandardValue};
  std::string textColor{kStandardValue};
  std::string linkColor{kStandardValue};
  std::string textSize{kStandardValue};

  // Locked until a template is chosen.
  bool columnsRowsEnabled = false;       // the `columns` and `rows` edits
  bool ownPageEnabled = false;           // the "Webseite" button "Auswählen"
  bool tableWidthEnabled = false;
  bool tableBorderEnabled = false;
  bool cellPaddingEnabled = false;
  bool cellSpacingEnabled = false;
  bool slideshowOptionsEnabled = false;  // fade check box and `slideDuration` edit
  bool noJavaScriptEnabled = true;       // locked for the types that need scripts
  // Each colour and font row: its edit or combo, "Auswählen" and "Standard".
  bool backgroundColorEnabled = false;
  bool borderColorEnabled = false;
  bool fontFaceEnabled = false;
  bool textColorEnabled = false;
  bool linkColorEnabled = false;
  bool textSizeEnabled = false;
};

// The colour and font rows of the project settings page, top to bottom.
enum class StyleRow { Background, Border, Font, Text, Link, Size };

// One of those rows: its COLFONTS key in a template's configuration file, the
// page values that keep its text and its lock, and whether it holds a colour.
struct StyleRowField {
  StyleRow row;
  std::string_view key;
  std::string ProjectSettingsValues::*value;
  bool ProjectSettingsValues::*enabled;
  bool colour;
};
inline constexpr std::array<StyleRowField, 6> kStyleRowFields = {{
    {StyleRow::Background, "BACKGROUNDCOLOR", &ProjectSettingsValues::backgroundColor,
     &ProjectSettingsValues::backgroundColorEnabled, true},
    {StyleRow::Border, "BORDERCOLOR", &ProjectSettingsValues::borderColor,
     &ProjectSettingsValues::borderColorEnabled, true},
    {StyleRow::Font, "TEXTFONT", &ProjectSettingsValues::fontFace, &ProjectSettingsValues::fontFaceEnabled,
     false},
    {StyleRow::Text, "TEXTCOLOR", &ProjectSettingsValues::textColor, &ProjectSettingsValues::textColorEnabled,
     true},
    {StyleRow::Link, "LINKCOLOR", &ProjectSettingsValues::linkColor, &ProjectSettingsValues::linkColorEnabled,
     true},
    {StyleRow::Size, "TEXTSIZE", &ProjectSettingsValues::textSize, &ProjectSettingsValues::textSizeEnabled,
     false},
}};
inline constexpr const StyleRowField& StyleRowFieldOf(StyleRow row) {
  return kStyleRowFields[static_cast<std::size_t>(row)];
}

enum class CaptionOption { Iptc, JpegComment, Exif, FileName };

// A click that leaves `option` switched on: the file name option excludes the
// three import options and they exclude it.
void SwitchCaptionOption(ProjectSettingsValues& values, CaptionOption option, bool on);

// ---- Numeric ranges, for the pages and the command line alike ----

enum class NumericField {
  widthA, heightA, widthB, heightB, widthC, heightC,
  quality, watermarkTransparency, watermarkSize, watermarkOffsetX, watermarkOffsetY,
  columns, rows, slideDuration, tableWidth, tableBorder, cellSpacing, cellPadding
};

struct NumericRange {
  NumericField field;
  std::string_view name;  // the JobSettings field name
  std::int32_t minimum;
  std::int32_t maximum;
};

extern const std::array<NumericRange, 18> kNumericRanges;

const NumericRange& RangeOf(NumericField field);
std::optional<NumericField> FindNumericField(std::string_view name);
bool IsInRange(NumericField field, std::int64_t value);
// Above the maximum gives the maximum, then below the minimum the minimum.
std::int32_t CutToRange(NumericField field, std::int64_t value);
// The page value that holds `field`.
std::int32_t& FieldValue(ImageSettingsValues& image, ProjectSettingsValues& project,
                         NumericField field);
std::int32_t FieldValue(const ImageSettingsValues& image, const ProjectSettingsValues& project,
                        NumericField field);
// Whether the chosen template leaves the value open to the user (a size row
// counts as open while its list or its edits are).
bool IsFieldEnabled(const ImageSettingsValues& image, const ProjectSettingsValues& project,
                    NumericField field);

inline constexpr std::string_view kEnterIntegerMessage = "Enter an integer.";
// A numeric edit's text as a signed decimal integer (blanks around it allowed);
// nothing for an empty or non-numeric text, which the page answers with
// kEnterIntegerMessage.
std::optional<std::int64_t> ReadIntegerText(std::string_view text);

// What a numeric edit holds while the user types: nothing for an empty or
// non-numeric text; a number above the field's maximum, however many digits it
// has, is cut to the maximum. The minimum waits until the edit is left.
std::optional<std::int32_t> TypedValue(NumericField field, std::string_view text);

// ---- Colour texts ----

struct PageColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PageColour&) const = default;
};

// The colour the colour dialog starts from: the preview's colour, else black.
// Each hex pair is read up to its first non-hex character.
PageColour ColourFromText(std::string_view text);
// "#RRGGBB" in upper case, as a chosen colour is stored.
std::string ColourText(PageColour colour);
// What the "Standard" button of a colour or font row gives: the COLFONTS key of
// the configuration file, trimmed; empty, missing key or file give "(Standard)".
std::string StandardValue(const std::string& configPath, std::string_view colFontsKey);
// The colour a preview shows: the text trimmed and upper-cased, when it is then
// "#" and six characters; nothing (the plain panel) otherwise.
std::optional<PageColour> PreviewColour(std::string_view text);

// ---- Create page ----

inline constexpr std::size_t kProjectNameLimit = 50;  // characters, not bytes

struct CreatePageValues {
  std::string projectFolder;  // ends with "/"
  std::string projectName;
  std::string outputFolder;   // shown only: projectFolder followed by projectName
  bool rebuildAll = false;    // "Alles neu erstellen"
};

// "%Y%m%d%H%M%S" of the local time: the name a new start proposes.
std::string DefaultProjectName(std::time_t now);
// The start-up values: the last project folder and a time stamp as the name.
CreatePageValues MakeCreatePageValues(const std::string& projectFolder, std::time_t now);
// Typing into the project name: each of \ / : * ? " < > | becomes "_", the text is
// cut to kProjectNameLimit characters and the output folder follows.
void OnProjectNameChanged(CreatePageValues& values, std::string_view text);
// A chosen project folder ("/" appended when missing; an empty text stays empty);
// the output folder follows.
void SetProjectFolder(CreatePageValues& values, const std::string& folder);
