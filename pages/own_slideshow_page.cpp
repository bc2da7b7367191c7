// Type 2003: one page whose block carries the script slideshow of every item,
// with counter, caption and buttons that play, stop and step through it.
#include "model/project.h"
#include "pages/draft_text.h"
#include "pages/html_text.h"
#include "pages/own_page_blocks.h"
#include "pages/slideshow_script.h"

namespace {

// The picture element the script changes. Without a first picture (no items,
// or an album first) it stays, without an address to load.
std::string PictureElement(const SlideshowScript& script) {
  std::string picture = "<img name=\"Galvora_Image\" id=\"Galvora_Image\"";
  if (!script.firstPicture.empty()) picture += " src=\"" + script.firstPicture + "\"";
  picture += " border=\"0\">";
  if (script.anyLink) return "<a href=\"javascript:Galvora_openimg()\">" + picture + "</a>\n";
  return picture + "\n";
}

std::string ScriptButtonCell(const CProject& project, std::string_view picture,
                             std::string_view action) {
  return "<td width=\"1%\" valign=\"middle\" align=\"center\"><a href=\"#\" onClick=\"" +
         std::string(action) + "\"><img src=\"" + project.ControlButtonUrl(picture) +
         "\" border=\"0\"></a>\n</td>\n";
}

std::string ButtonRow(const CProject& project) {
  std::string row = ButtonRowOpening(project.ButtonRowHeight()) + std::string(kButtonBarTable);
  row += ScriptButtonCell(project, "pause.gif", "Galvora_stop();");
  row += ScriptButtonCell(project, "for.gif", "Galvora_play();");
  row += "<td width=\"94%\" class=\"GalvoraNAV\" valign=\"middle\" align=\"center\">&nbsp;</td>\n";
  row += ScriptButtonCell(project, "first.gif", "Galvora_gofirst();");
  row += ScriptButtonCell(project, "back.gif", "Galvora_goback();");
  row += ScriptButtonCell(project, "next.gif", "Galvora_gonext();");
  row += ScriptButtonCell(project, "last.gif", "Galvora_golast();");
  row += "</tr></table>\n</td></tr></table>\n";
  return row;
}

std::string SlideshowBlock(const CProject& project) {
  const JobSettings& settings = project.settings;
  const SlideshowScript script = BuildSlideshowScript(project.items, settings);
  const std::string height = std::to_string(settings.heightA + 2 * settings.cellPadding + 2);
  // The program and its version open the block; it has no web site to name yet.
  std::string block = "\n<!-- " + std::string(CProject::kOriginatingProgram) + " -->\n";
  block += kOwnBlockBegin;
  block += "<script type=\"text/javascript\">\n<!--\n" + script.script + "//-->\n</script>\n";
  block += project.BuildStyleBlock();
  block += OwnTableOpening(settings, 2003);
  block += "<tr>\n<td align=\"left\">" + HtmlText(settings.projectName) + "</td>\n<td align=\"right\">" +
           "<p><span id=\"Galvora_Counter\">1/" + std::to_string(project.items.size()) +
           "</span><p>\n</td></tr>\n";
  block += "<tr>\n<td height=\"" + height + "\" width=\"100%\" colspan=\"2\">\n<center>\n" +
           PictureElement(script) + "</center></td></tr>\n";
  block += "<tr>\n<td width=\"100%\" colspan=\"2\">\n<center><p><span id=\"Galvora_Comment\">" +
           HtmlText(script.firstCaption) + "</span></p>\n</center></td></tr>\n";
  block += ButtonRow(project);
  block += kOwnBlockEnd;
  return block;
}

}  // namespace

// The script is this type's content: "Kein Javascript benutzen" does not apply.
void CProject::WriteOwnSlideshowPage(const std::string& folder) {
  std::string block = SlideshowBlock(*this);
  TidyPage(block);
  WriteOwnPageFile(folder + FirstPageFileName(settings.shortName), block);
}
