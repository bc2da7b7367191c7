// One page of a web album: the draft with its cells, heading, script function
// and navigation filled. Two variants: the web album (types 1001 to 1999) opens
// a picture in a pop-up, the web album with slideshow (7001 to 7999) opens the
// image's slide page.
#include "model/project.h"
#include "pages/draft_text.h"
#include "pages/html_text.h"

namespace {

constexpr std::int32_t kNoLimit = 999999;

std::string CellKey(std::int64_t cell) { return "GVR_" + ZeroPadded(static_cast<std::int32_t>(cell), 3); }

std::string CommentKey(std::int64_t cell) { return CellKey(cell) + "_COMMENT"; }

// What one page writes; `slideshow` marks the web album with slideshow.
class AlbumPage {
 public:
  AlbumPage(CProject& project, const PageSlice& slice)
      : project_(project),
        job_(project.settings),
        slice_(slice),
        slideshow_(FamilyOf(project.projectType) == ProjectFamily::WebAlbumWithSlideshow) {}

  void Write() {
    std::string page = project_.draftText;
    ReplaceAll(page, "OSTREL_GALVORA_JAVA_CODE", ScriptFunction());
    ReplaceAll(page, "OSTREL_GALVORA_TITLE", HtmlText(job_.projectName));
    ReplaceAll(page, "OSTREL_GALVORA_FOLDER", HtmlText(project_.MakeAlbumTitle(slice_.albumPath)));
    const std::int64_t cells = FillCells(page);
    BlankCells(page, cells);
    ReplaceAll(page, "OSTREL_GALVORA_NAV123",
               project_.BuildPageNumberNav(slice_.firstPage, slice_.lastPage, slice_.currentPage));
    FillNavigation(page);
    page = project_.StripScripts(page);
    TidyPage(page);
    project_.WritePage(slice_.folder + Link(slice_.currentPage), page, true);
  }

 private:
  std::string Link(std::int32_t page) const { return PageFileName(job_.shortName, page); }

  std::string ScriptFunction() const {
    if (job_.widthB == 0) return "";
    return std::string(slideshow_ ? "function Galvora_opensld(x)\n" : "function Galvora_openimg(x)\n") +
           "{GalvoraWindow = window.open(x,\"GalvoraWindowSLD\",\"location=no,toolbar=no,status=yes,"
           "resizable=yes\");\n"
           "GalvoraWindow.focus();}\n";
  }

  std::int64_t FillCells(std::string& page) const {
    const std::int64_t limit = slice_.perPage == 0 ? kNoLimit : slice_.perPage;
    const auto& items = project_.items;
    std::int64_t cell = 0;
    for (std::size_t i = slice_.startIndex; i < items.size() && cell < limit; ++i) {
      const CProjectItem& item = *items[i];
      if (item.parentPath != slice_.albumPath) continue;
      const std::string caption = item.caption.empty() ? "<p>&nbsp;</p>" : "<p>" + HtmlText(item.caption) + "</p>";
      ReplaceNumbered(page, CommentKey(cell), caption);
      ReplaceNumbered(page, CellKey(cell), CellHtml(item, static_cast<std::int32_t>(i)));
      ApplyExifPlaceholders(page, &item, static_cast<std::int32_t>(cell));
      ++cell;
    }
    return cell;
  }

  std::string CellHtml(const CProjectItem& item, std::int32_t index) const {
    if (item.isAlbum) {
      return "<a href=\"" + Link(item.pageNumber) + "\"><img src=\"" + project_.ResourceFolderUrl() +
             "/folder.gif\" border=\"0\"><br>" + HtmlText(item.name) + "</a>";
    }
    // An image whose thumbnail was never named has nothing to show or open.
    if (item.outputFiles.empty()) return "&nbsp;<br>";
    const std::string picture = "<img src=\"" + PageAddress(item.outputFiles[0]) + "\" border=\"0\">";
    std::string target;
    if (slideshow_) target = SlidePageFileName(job_.shortName, index);
    else if (item.outputFiles.size() >= 2) target = PageAddress(item.outputFiles[1]);
    if (target.empty()) return picture;
    const char* opener = slideshow_ ? "Galvora_opensld" : "Galvora_openimg";
    return "<a href=\"" + target + "\" target=\"_blank\" onclick=\"" + opener +
           "(this.href); return false\">" + picture + "</a>";
  }

  void BlankCells(std::string& page, std::int64_t from) const {
    const std::int64_t cells = std::int64_t{job_.columns} * job_.rows;
    for (std::int64_t c = from; c < cells; ++c) {
      ReplaceNumbered(page, CommentKey(c), slideshow_ ? "&nbsp;<br>" : "&nbsp;");
      ReplaceNumbered(page, CellKey(c), "&nbsp;<br>");
      ApplyExifPlaceholders(page, nullptr, static_cast<std::int32_t>(c));
    }
  }

  // Home and up lead to the top album and the parent album. The top album of
  // a web album has no such place: the template may name the draft's whole
  // button (NOHOME, NOUP) to be removed; otherwise the link goes nowhere.
  void FillNavigation(std::string& page) const {
    FillUpward(page, "OSTREL_GALVORA_NAVHOME", 0, project_.noHomeText);
    FillUpward(page, "OSTREL_GALVORA_NAVUP", slice_.upPage, project_.noUpText);
    const std::int32_t current = slice_.currentPage;
    ReplaceAll(page, "OSTREL_GALVORA_NAVBACK", current != slice_.firstPage ? Link(current - 1) : "#");
    ReplaceAll(page, "OSTREL_GALVORA_NAVNEXT", current != slice_.lastPage ? Link(current + 1) : "#");
    ReplaceAll(page, "OSTREL_GALVORA_NAVFIRST", Link(slice_.firstPage));
    ReplaceAll(page, "OSTREL_GALVORA_NAVLAST", Link(slice_.lastPage));
  }

  void FillUpward(std::string& page, std::string_view placeholder, std::int32_t target,
                  const std::string& fragment) const {
    if (slice_.upPage != -1) {
      ReplaceAll(page, placeholder, Link(target));
      return;
    }
    if (!slideshow_) RemoveFragment(page, fragment);
    ReplaceAll(page, placeholder, "#");
  }

  // The template's fragment is written with "gvr_image_folder", as the draft
  // was before it was read.
  void RemoveFragment(std::string& page, const std::string& fragment) const {
    if (fragment.empty()) return;
    std::string text = fragment;
    ReplaceAll(text, "gvr_image_folder", project_.ResourceFolderUrl());
    ReplaceAll(page, text, "&nbsp;");
  }

  CProject& project_;
  const JobSettings& job_;
  const PageSlice& slice_;
  const bool slideshow_;
};

}  // namespace

void CProject::WriteAlbumPage(const PageSlice& slice) { AlbumPage(*this, slice).Write(); }
