// Applying a project type: its configuration file presets and locks the two
// settings pages, says whether albums are possible, and may empty the tree.
#include <algorithm>
#include "platform/ascii_text.h"

#include "model/project.h"
#include "platform/profile.h"

namespace {

// The settings file of one template, read key by key with its defaults.
class TemplateFile {
 public:
  explicit TemplateFile(std::string path) : path_(std::move(path)) {}
  int Int(std::string_view section, std::string_view key, int fallback = 0) const {
    return platform::ReadProfileInt(path_, section, key, fallback);
  }
  bool Flag(std::string_view section, std::string_view key) const { return Int(section, key) != 0; }
  std::string Text(std::string_view section, std::string_view key,
                   std::string_view fallback) const {
    return platform::ReadProfileString(path_, section, key, fallback);
  }
  // Read with a single blank as default, then trimmed: empty when not set.
  std::string TrimmedText(std::string_view section, std::string_view key) const {
    return std::string(platform::TrimBlanks(Text(section, key, " ")));
  }

 private:
  std::string path_;
};

void ApplySizeRow(const TemplateFile& file, std::string_view enableKey, std::string_view xKey,
                  std::string_view yKey, SizeRowState& row, std::int32_t& width,
                  std::int32_t& height) {
  bool enabled = file.Flag("IMAGE", enableKey);
  row.listEnabled = enabled;
  row.widthEnabled = enabled;
  row.heightEnabled = enabled;
  width = file.Int("IMAGE", xKey);
  height = file.Int("IMAGE", yKey);
  row.presetIndex = width != 0 && height != 0 ? kPresetUser : kPresetNoImage;
}

void ApplyImageSection(const TemplateFile& file, ImageSettingsValues& page) {
  ApplySizeRow(file, "ENABLEA", "SIZEAX", "SIZEAY", page.rowA, page.widthA, page.heightA);
  ApplySizeRow(file, "ENABLEB", "SIZEBX", "SIZEBY", page.rowB, page.widthB, page.heightB);
  ApplySizeRow(file, "ENABLEC", "SIZECX", "SIZECY", page.rowC, page.widthC, page.heightC);
  page.formatIndex = 0;
  page.formatEnabled = file.Flag("IMAGE", "ENABLEFORMAT");
}

// Table values outside the page's ranges (a template with IMAGEX=0) are cut
// back as if typed, so no page writer ever sees zero columns.
void ApplyTableSections(const TemplateFile& file, ProjectSettingsValues& page) {
  page.columns = CutToRange(NumericField::columns, file.Int("PROJECT", "IMAGEX", 1));
  page.rows = CutToRange(NumericField::rows, file.Int("PROJECT", "IMAGEY"));
  page.columnsRowsEnabled = file.Flag("PROJECT", "ENABLEXY");
  page.ownPageEnabled = file.Flag("PROJECT", "ENABLETEMPLATE");
  page.ownPage.clear();
  page.tableWidthEnabled = file.Flag("TABLE", "ENABLEWIDTH");
  page.tableBorderEnabled = file.Flag("TABLE", "ENABLEBORDER");
  page.cellPaddingEnabled = file.Flag("TABLE", "ENABLEPADDING");
  page.cellSpacingEnabled = file.Flag("TABLE", "ENABLESPACING");
  page.tableWidth = CutToRange(NumericField::tableWidth, file.Int("TABLE", "WIDTH"));
  page.tableBorder = CutToRange(NumericField::tableBorder, file.Int("TABLE", "BORDER"));
  page.cellPadding = CutToRange(NumericField::cellPadding, file.Int("TABLE", "PADDING"));
  page.cellSpacing = CutToRange(NumericField::cellSpacing, file.Int("TABLE", "SPACING"));
}

// With COLFONTS/ENABLE every row may be edited; without it only the rows the
// file presets, and the others fall back to "(Standard)".
void ApplyColourSection(const TemplateFile& file, ProjectSettingsValues& page) {
  bool allEnabled = file.Flag("COLFONTS", "ENABLE");
  for (const StyleRowField& row : kStyleRowFields) {
    std::string value = allEnabled ? std::string(platform::TrimBlanks(file.Text("COLFONTS", row.key, kStandardValue)))
                                   : file.TrimmedText("COLFONTS", row.key);
    page.*row.enabled = allEnabled || !value.empty();
    page.*row.value = value.empty() ? std::string(kStandardValue) : value;
  }
}

void ApplyScriptSection(const TemplateFile& file, ProjectSettingsValues& page) {
  bool enabled = file.Flag("JAVA", "ENABLE");
  page.slideshowOptionsEnabled = enabled;
  page.fadeEffect = enabled;
  page.slideDuration = 5000;
}

bool AnyAlbum(const std::vector<std::unique_ptr<CProjectItem>>& items) {
  return std::any_of(items.begin(), items.end(),
                     [](const std::unique_ptr<CProjectItem>& item) { return item->isAlbum; });
}

bool IsOwnPageOrBatchType(std::int32_t n) {
  return FamilyOf(n) == ProjectFamily::OwnPage || FamilyOf(n) == ProjectFamily::Batch;
}

bool IsSlideshowWithFixedB(std::int32_t n) {
  return FamilyOf(n) == ProjectFamily::PreviewSlideshow ||
         FamilyOf(n) == ProjectFamily::WebAlbumWithSlideshow;
}

// A row without a picture shows "(Kein Bild)" with locked edits; one with a
// picture gets its edits back. The list keeps what the template said.
void FollowRowWidth(SizeRowState& row, std::int32_t width) {
  if (width == 0) row.presetIndex = kPresetNoImage;
  row.widthEnabled = width != 0;
  row.heightEnabled = width != 0;
}

}  // namespace

std::string CProject::TemplateFilePath(std::int32_t n) const {
  return configFolder + std::to_string(n) + ".config";
}

void CProject::ApplyTemplate(std::int32_t n) {
  TemplateFile file(TemplateFilePath(n));
  bool albumsBefore = albumsAllowed;
  templateName = file.Text("LANG", "DE", "n/a");
  albumsAllowed = file.Flag("FOLDER", "SUB");
  ApplyImageSection(file, imageSettings);
  ApplyTableSections(file, projectSettings);
  ApplyColourSection(file, projectSettings);
  ApplyScriptSection(file, projectSettings);
  noHomeText = file.TrimmedText("WEBALB", "NOHOME");
  noUpText = file.TrimmedText("WEBALB", "NOUP");
  if (albumsBefore && !albumsAllowed && AnyAlbum(items)) {
    ClearItems();
    window->RefreshAlbumViews();
  }
}

bool CProject::WouldClearItems(std::int32_t n) const {
  if (n == 0) return false;  // the root applies nothing
  if (!albumsAllowed || !AnyAlbum(items)) return false;
  return !TemplateFile(TemplateFilePath(n)).Flag("FOLDER", "SUB");
}

void CProject::SelectProjectType(std::int32_t n) {
  projectType = n;
  if (n == 0) return;
  ApplyTemplate(n);
  window->ShowWarning(n > 2000 && n < 3000 ? std::string(kOwnPageWarning) : std::string());
  // The user's "Kein Javascript benutzen" stays, except where the type's pages
  // cannot do without scripts: there it is off and locked.
  if (NeedsJavaScript(n)) projectSettings.noJavaScript = false;
  projectSettings.noJavaScriptEnabled = !NeedsJavaScript(n);
  if (IsOwnPageOrBatchType(n)) FollowRowWidth(imageSettings.rowA, imageSettings.widthA);
  if (!IsSlideshowWithFixedB(n)) FollowRowWidth(imageSettings.rowB, imageSettings.widthB);
  FollowRowWidth(imageSettings.rowC, imageSettings.widthC);
  imageSettings.sizeRulesText = SizeRulesText(n);
  imageSettings.sizeRulesFamily = ProjectTypeFamily(n);
  imageSettings.keepNamesEnabled = FamilyOf(n) == ProjectFamily::Batch;
}
