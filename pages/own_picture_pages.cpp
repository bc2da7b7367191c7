// Type 2002: one page per item of the list, each with one picture, a counter,
// the caption and a button bar to the first, previous, next and last page.
#include "model/project.h"
#include "pages/draft_text.h"
#include "pages/html_text.h"
#include "pages/own_page_blocks.h"

namespace {

// The picture, linked to the larger one when the item has it. An item without
// any picture (an album) leaves the row empty.
std::string PictureRow(const CProject& project, const CProjectItem& item) {
  const JobSettings& settings = project.settings;
  const std::int32_t height = settings.heightA + 2 * settings.cellPadding + 2;
  std::string row = "<tr>\n<td height=\"" + std::to_string(height) +
                    "\" width=\"100%\" colspan=\"2\">\n<center>\n";
  row += PopupLinkedPicture(item);
  row += "</center></td></tr>\n";
  return row;
}

std::string ButtonRow(const CProject& project, std::int32_t i, std::int32_t n, std::int32_t height) {
  const std::string& shortName = project.settings.shortName;
  std::string row = ButtonRowOpening(height) + std::string(kButtonBarTable);
  row += PageButtonCell(shortName, i != 0, 0, project.ControlButtonUrl("first.gif"));
  row += PageButtonCell(shortName, i != 0, i - 1, project.ControlButtonUrl("rev.gif"));
  row += PageNumberCell("96%", project.BuildPageNumberNav(0, n - 1, i));
  row += PageButtonCell(shortName, i != n - 1, i + 1, project.ControlButtonUrl("for.gif"));
  row += PageButtonCell(shortName, i != n - 1, n - 1, project.ControlButtonUrl("last.gif"));
  row += "</tr></table>\n</td></tr></table>\n";
  return row;
}

std::string PictureBlock(const CProject& project, std::int32_t i, std::int32_t n,
                         std::int32_t buttonRowHeight) {
  const JobSettings& settings = project.settings;
  const CProjectItem& item = *project.items[static_cast<std::size_t>(i)];
  std::string block(kOwnBlockBegin);
  block += OwnPopupScript(2002);
  block += project.BuildStyleBlock();
  block += OwnTableOpening(settings, 2002);
  block += "<tr>\n<td align=\"left\">" + HtmlText(settings.projectName) + "</td>\n<td align=\"right\">" +
           std::to_string(i + 1) + "/" + std::to_string(n) + "</td></tr>\n";
  block += PictureRow(project, item);
  if (!item.caption.empty()) {
    block += "<tr>\n<td width=\"100%\" colspan=\"2\">\n<center>" + HtmlText(item.caption) +
             "</center></td></tr>\n";
  }
  block += ButtonRow(project, i, n, buttonRowHeight);
  block += kOwnBlockEnd;
  return block;
}

}  // namespace

void CProject::WriteOwnPicturePages(const std::string& folder) {
  const std::int32_t n = static_cast<std::int32_t>(items.size());
  const std::int32_t buttonRowHeight = ButtonRowHeight();
  for (std::int32_t i = 0; i < n; ++i) {
    std::string block = StripScripts(PictureBlock(*this, i, n, buttonRowHeight));
    TidyPage(block);
    WriteOwnPageFile(folder + PageFileName(settings.shortName, i), block);
  }
}
