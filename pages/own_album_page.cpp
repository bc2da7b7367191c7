// Type 2001: the album walk of the web album, with a page writer that puts a
// picture table of the album's cells and a button bar into the user's page.
#include "model/project.h"
#include "pages/draft_text.h"
#include "pages/html_text.h"
#include "pages/own_page_blocks.h"

namespace {

// The cell of one item: an album's folder picture and name linked to its first
// page, or an image's picture linked to its larger one when it has it. An
// image without any picture gets an empty cell.
std::string ItemCell(const CProject& project, const CProjectItem& item, std::int32_t pct) {
  const JobSettings& settings = project.settings;
  std::string cell = "<td class=\"GalvoraNAV\" width=\"" + std::to_string(pct) + "%\"><center>";
  if (item.isAlbum) {
    cell += "<a href=\"" + PageFileName(settings.shortName, item.pageNumber) + "\">";
    cell += "<img src=\"" + project.ResourceFolderUrl() + "/folder.gif\" border=\"0\"><br>" + HtmlText(item.name);
    cell += "</a>";
  } else {
    cell += PopupLinkedPicture(item);
  }
  cell += "</td>\n";
  return cell;
}

std::string CellRows(const CProject& project, const PageSlice& slice) {
  const std::int32_t columns = project.settings.columns;
  const std::int32_t pct = 100 / columns;
  const std::int32_t limit = slice.perPage != 0 ? slice.perPage : 999999;
  std::string rows;
  std::int32_t col = 0;
  std::int32_t placed = 0;
  for (std::size_t i = static_cast<std::size_t>(slice.startIndex);
       i < project.items.size() && placed < limit; ++i) {
    const CProjectItem& item = *project.items[i];
    if (item.parentPath != slice.albumPath) continue;
    if (col == 0) rows += "<tr>\n";
    rows += ItemCell(project, item, pct);
    if (++col == columns) {
      rows += "</tr>\n";
      col = 0;
    }
    ++placed;
  }
  if (col == 0) return rows;
  for (; col < columns; ++col) rows += "<td width=\"" + std::to_string(pct) + "\" align=\"center\">&nbsp;</td>";
  rows += "</tr>\n";
  return rows;
}

std::string ButtonBar(const CProject& project, const PageSlice& slice) {
  const std::string& shortName = project.settings.shortName;
  const std::int32_t current = slice.currentPage;
  std::string bar = "<tr><td width=\"100%\" colspan=\"" + std::to_string(project.settings.columns) +
                    "\"><center>\n" + std::string(kButtonBarTable);
  bar += PageButtonCell(shortName, slice.upPage != -1 && slice.upPage != current, 0,
                        project.ControlButtonUrl("home.gif"));
  bar += PageButtonCell(shortName, current != slice.firstPage, slice.firstPage,
                        project.ControlButtonUrl("first.gif"));
  bar += PageButtonCell(shortName, current - 1 >= slice.firstPage, current - 1,
                        project.ControlButtonUrl("rev.gif"));
  bar += PageNumberCell("94%", project.BuildPageNumberNav(slice.firstPage, slice.lastPage, current));
  bar += PageButtonCell(shortName, current + 1 <= slice.lastPage, current + 1,
                        project.ControlButtonUrl("for.gif"));
  bar += PageButtonCell(shortName, current != slice.lastPage, slice.lastPage,
                        project.ControlButtonUrl("last.gif"));
  bar += PageButtonCell(shortName, slice.upPage != -1, slice.upPage, project.ControlButtonUrl("up.gif"));
  bar += "</tr></table>\n\n</center></td></tr>\n";
  return bar;
}

// A top album that fits on one page has nowhere to go.
bool NeedsButtonBar(const PageSlice& slice) {
  return slice.upPage != -1 || slice.firstPage != slice.lastPage || slice.currentPage != slice.firstPage;
}

}  // namespace

void CProject::WriteOwnAlbumPage(const PageSlice& slice) {
  std::string block(kOwnBlockBegin);
  block += OwnPopupScript(2001);
  block += BuildStyleBlock();
  block += OwnTableOpening(settings, 2001);
  block += "<tr><td width=\"100%\" colspan=\"" + std::to_string(settings.columns) + "\">\n" +
           HtmlText(slice.albumPath == "/" ? settings.projectName : slice.albumPath) + "\n</td></tr>\n";
  block += CellRows(*this, slice);
  if (NeedsButtonBar(slice)) block += ButtonBar(*this, slice);
  block += "</table>\n";
  block += kOwnBlockEnd;
  block = StripScripts(block);
  TidyPage(block);
  WriteOwnPageFile(slice.folder + PageFileName(settings.shortName, slice.currentPage), block);
}
