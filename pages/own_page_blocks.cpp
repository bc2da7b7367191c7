// Fragments shared by the own-page blocks.
#include "pages/own_page_blocks.h"

#include "pages/draft_text.h"

namespace {

// A colour the user has set: neither empty nor "(Standard)".
bool IsSet(const std::string& value) { return !value.empty() && value != "(Standard)"; }

}  // namespace

// The script as it has always been quoted opens two blocks and closes one,
// which makes the browser reject it; the last line closes the function.
std::string OwnPopupScript(std::int32_t projectType) {
  // The function body opens with a brace of its own and ends with the line appended last; that
  // closing line is the one the comment above the function refers to.
  std::string script = "<script type=\"text/javascript\">\nfunction GalvoraOpenWin (x) {\n";
  // The two forms differ only by the space after the comma before the window's feature list: type
  // 2002 gets none, the others get one. Each type's block keeps its own exact text.
  script += projectType == 2002
                ? "{GalvoraWindow = window.open(x,\"GalvoraWindow\","
                  "\"location=no,toolbar=no,status=yes,resizable=yes\");\n"
                : "{GalvoraWindow = window.open(x,\"GalvoraWindow\", "
                  "\"location=no,toolbar=no,status=yes,resizable=yes\");\n";
  script += "GalvoraWindow.focus(); }\n}\n</script>\n";
  return script;
}

// Type 2002 writes two spaces before "border", and type 2003 ends the tag without a line break.
// The other differences come from the settings, so each type's table opening keeps its own byte
// form.
std::string OwnTableOpening(const JobSettings& settings, std::int32_t projectType) {
  std::string table = projectType == 2002 ? "<table class=\"GalvoraCSS\"  border=\""
                                          : "<table class=\"GalvoraCSS\" border=\"";
  table += std::to_string(settings.tableBorder) + "\" cellspacing=\"" +
           std::to_string(settings.cellSpacing) + "\" cellpadding=\"" +
           std::to_string(settings.cellPadding) + "\"";
  // A width of 0 means the full page width. For example, tableWidth 600 gives width="600" and
  // tableWidth 0 gives width="100%".
  table += settings.tableWidth != 0 ? " width=\"" + std::to_string(settings.tableWidth) + "\""
                                    : std::string(" width=\"100%\"");
  // Colours go into the attribute as the user set them, without escaping. An unset colour
  // ("(Standard)" or empty) leaves the attribute out, so the page's own colour applies.
  if (IsSet(settings.backgroundColor)) table += " bgcolor=\"" + settings.backgroundColor + "\"";
  if (IsSet(settings.borderColor)) table += " bordercolor=\"" + settings.borderColor + "\"";
  table += projectType == 2003 ? ">" : ">\n";
  return table;
}

std::string PageButtonCell(std::string_view shortName, bool active, std::int32_t target,
                           std::string_view pictureUrl) {
  const std::string picture = "<img src=\"" + std::string(pictureUrl) + "\" border=\"0\">";
  std::string cell = "<td width=\"1%\" valign=\"middle\" align=\"center\">";
  // An inactive button still shows its picture, so the bar keeps the same cells and spacing on the
  // first and last pages.
  cell += active ? "<a href=\"" + PageFileName(shortName, target) + "\">" + picture + "</a>" : picture;
  cell += "</td>\n";
  return cell;
}

std::string PageNumberCell(std::string_view width, std::string_view numbers) {
  return "<td width=\"" + std::string(width) +
         "\" class=\"GalvoraNAV\" valign=\"middle\" align=\"center\">\n" + std::string(numbers) +
         "</td>\n";
}

std::string ButtonRowOpening(std::int32_t height) {
  return "<tr>\n<td width=\"100%\" height=\"" + std::to_string(height) + "\" colspan=\"2\">\n";
}

// With two or more output files, file 0 is shown and file 1 opens through GalvoraOpenWin. The
// onclick returns false, so the page itself does not follow the link. One file gives an unlinked
// picture, and none gives an empty string.
std::string PopupLinkedPicture(const CProjectItem& item) {
  const bool linked = item.outputFiles.size() >= 2;
  std::string html;
  if (linked) {
    html += "<a href=\"" + PageAddress(item.outputFiles[1]) +
            "\" onclick=\"GalvoraOpenWin (this.href); return false\">";
  }
  if (!item.outputFiles.empty()) html += "<img src=\"" + PageAddress(item.outputFiles[0]) + "\" border=\"0\">";
  if (linked) html += "</a>";
  return html;
}
