// The three slideshow writers that write one page per item: the HTML slideshow,
// the slide pages of the web album with slideshow and the slideshow with
// preview pictures. Each page shows one item's picture and links to its neighbours.
#include <string>

#include "model/project.h"
#include "pages/draft_text.h"
#include "pages/html_text.h"

namespace {

// The kind selects the draft, which output entries a page shows and links, the page naming, the
// number navigation and the width that enables the popup.
enum class SlideKind { Html, AlbumSlides, Preview };

// Unlike the script slideshow's version, this function takes the address as an argument:
// PictureText's onclick passes this.href. The window is named "GalvoraWindowSLD".
const char* const kPopupScript =
    "function Galvora_openimg(x)\n"
    "{GalvoraWindow = window.open(x,\"GalvoraWindowSLD\","
    "\"location=no,toolbar=no,status=yes,resizable=yes\");\n"
    "GalvoraWindow.focus();}\n";

// Null when the item has no entry at `index`; an item with no outputs gives null for every index.
const std::string* Entry(const CProjectItem& item, std::size_t index) {
  return index < item.outputFiles.size() ? &item.outputFiles[index] : nullptr;
}

// The picture a page shows and the larger one its link opens. An item without
// the entry its writer needs (an album, or a size the template left out) shows
// what it has, or no picture at all.
struct SlidePictures {
  const std::string* shown = nullptr;
  const std::string* link = nullptr;
};

// Html shows entry 0 and links entry 1, and AlbumSlides shows entry 1 and links entry 2. Preview
// shows entry 1, falling back to entry 0, and links entry 2. For example, an item with two entries
// {a, b} shows b with no link under Preview.
SlidePictures PicturesOf(const CProjectItem& item, SlideKind kind) {
  switch (kind) {
    case SlideKind::Html:
      return {Entry(item, 0), Entry(item, 1)};
    case SlideKind::AlbumSlides:
      return {Entry(item, 1), Entry(item, 2)};
    case SlideKind::Preview:
      return {Entry(item, 1) ? Entry(item, 1) : Entry(item, 0), Entry(item, 2)};
  }
  // Reached only for a value outside the enum.
  return {};
}

// The onclick opens the popup and returns false, which cancels the normal navigation. Without
// script, target="_blank" opens the link in a new tab instead. A link with no shown picture gives
// an empty anchor.
std::string PictureText(const SlidePictures& pictures) {
  std::string text;
  if (pictures.link) {
    text += "<a href=\"" + PageAddress(*pictures.link) +
            "\" target=\"_blank\" onclick=\"Galvora_openimg(this.href); return false\">";
  }
  if (pictures.shown) text += "<img src=\"" + PageAddress(*pictures.shown) + "\" border=\"0\">";
  if (pictures.link) text += "</a>";
  return text;
}

// Page reads project_.draftText, which Write loads through ReadDraft first. Page must therefore
// only run after a successful ReadDraft.
class SlideWriter {
 public:
  SlideWriter(CProject& project, SlideKind kind) : project_(project), kind_(kind) {}

  // Returns false only when the draft cannot be read. Progress is reported 1-based, as i+1 of
  // count, before each page is written.
  bool Write(const std::string& folder, const std::string& draftName) {
    if (!project_.ReadDraft(project_.DraftPath(draftName))) return false;
    const std::int32_t count = Count();
    for (std::int32_t i = 0; i < count; ++i) {
      project_.window->ReportProgress({Progress::Task::Pages, "", i + 1, count, PageName(i)});
      project_.WritePage(folder + PageName(i), Page(i), true);
    }
    return true;
  }

 private:
  std::int32_t Count() const { return static_cast<std::int32_t>(project_.items.size()); }

  // AlbumSlides names its pages with SlidePageFileName; the other kinds use PageFileName.
  std::string PageName(std::int32_t k) const {
    const std::string& shortName = project_.settings.shortName;
    return kind_ == SlideKind::AlbumSlides ? SlidePageFileName(shortName, k)
                                           : PageFileName(shortName, k);
  }

  // The popup script is included when the width tied to the linked entry is set: widthB for Html,
  // widthC for the others.
  bool WantsPopup() const {
    const JobSettings& s = project_.settings;
    return kind_ == SlideKind::Html ? s.widthB != 0 : s.widthC != 0;
  }

  // Each page starts from a fresh copy of the draft, so the placeholders of earlier pages do not
  // carry over.
  std::string Page(std::int32_t i) const {
    const CProjectItem& item = *project_.items[static_cast<std::size_t>(i)];
    const std::int32_t last = Count() - 1;
    std::string page = project_.draftText;
    ReplaceAll(page, "OSTREL_GALVORA_JAVA_CODE", WantsPopup() ? kPopupScript : "");
    ReplaceAll(page, "OSTREL_GALVORA_TITLE", HtmlText(project_.settings.projectName));
    // With 12 items, page i=2 shows "3/12".
    ReplaceAll(page, "OSTREL_GALVORA_CURRENTIMAGE",
               std::to_string(i + 1) + "/" + std::to_string(Count()));
    ReplaceAll(page, "OSTREL_GALVORA_COMMENT", item.caption.empty() ? "&nbsp;" : HtmlText(item.caption));
    ReplaceAll(page, "OSTREL_GALVORA_IMAGE", PictureText(PicturesOf(item, kind_)));
    ApplyExifPlaceholders(page, &item, 0);
    ReplaceAll(page, "OSTREL_GALVORA_NAV123",
               kind_ == SlideKind::AlbumSlides ? project_.BuildSlideNumberNav(0, last, i)
                                               : project_.BuildPageNumberNav(0, last, i));
    // The first page's back link and the last page's next link are "#", which stays on the current
    // page.
    ReplaceAll(page, "OSTREL_GALVORA_NAVBACK", i > 0 ? PageName(i - 1) : "#");
    ReplaceAll(page, "OSTREL_GALVORA_NAVNEXT", i < last ? PageName(i + 1) : "#");
    ReplaceAll(page, "OSTREL_GALVORA_NAVFIRST", PageName(0));
    ReplaceAll(page, "OSTREL_GALVORA_NAVLAST", PageName(last));
    // The preview strip is filled before StripScripts and TidyPage, so both run over the finished
    // page.
    if (kind_ == SlideKind::Preview) FillPreviewStrip(page, i);
    page = project_.StripScripts(page);
    TidyPage(page);
    return page;
  }

  // A small picture of the item at `j` linking to its page; a gap when it has no picture.
  std::string PreviewCell(std::int32_t j) const {
    const std::string* picture = Entry(*project_.items[static_cast<std::size_t>(j)], 0);
    if (!picture) return "&nbsp;";
    return "<a href=\"" + PageName(j) + "\"><img src=\"" + PageAddress(*picture) + "\" border=\"0\"></a>";
  }

  // R1 to R9 are the items before i, with R1 nearest; F1 to F9 are the items after i. With i=3 and
  // last=10, R1 to R3 show items 2, 1 and 0 and R4 to R9 get gaps. F1 to F7 show items 4 to 10 and
  // F8 and F9 get gaps.
  void FillPreviewStrip(std::string& page, std::int32_t i) const {
    const std::string* current = Entry(*project_.items[static_cast<std::size_t>(i)], 0);
    ReplaceAll(page, "GVR_PREV_C",
               current ? "<img src=\"" + PageAddress(*current) + "\" border=\"0\">" : std::string("&nbsp;"));
    const std::int32_t last = Count() - 1;
    for (std::int32_t k = 1; k <= 9; ++k) {
      const std::int32_t before = i - k;
      const std::int32_t after = i + k;
      ReplaceNumbered(page, "GVR_PREV_R" + std::to_string(k),
                      before >= 0 && before <= last ? PreviewCell(before) : "&nbsp;");
      ReplaceNumbered(page, "GVR_PREV_F" + std::to_string(k),
                      after >= 1 && after <= last ? PreviewCell(after) : "&nbsp;");
    }
  }

  CProject& project_;
  SlideKind kind_;
};

}  // namespace

// Html and AlbumSlides share the draft "htmlsld.html"; their pages differ through the SlideKind.
bool CProject::WriteHtmlSlideshow(const std::string& folder) {
  return SlideWriter(*this, SlideKind::Html).Write(folder, "htmlsld.html");
}

bool CProject::WriteAlbumSlidePages(const std::string& folder) {
  return SlideWriter(*this, SlideKind::AlbumSlides).Write(folder, "htmlsld.html");
}

// Preview uses its own draft, "sldprv.html", which carries the GVR_PREV_ placeholders.
bool CProject::WritePreviewSlideshow(const std::string& folder) {
  return SlideWriter(*this, SlideKind::Preview).Write(folder, "sldprv.html");
}
