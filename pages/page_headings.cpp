// The generated pieces a page writer inserts: the album heading, the style
// block and the bars of page numbers.
#include <algorithm>
#include "platform/ascii_text.h"

#include "model/project.h"
#include "pages/draft_text.h"

namespace {

// The limit counts bytes, not characters.
constexpr std::size_t kTitleLimit = 40;

// The last `limit` bytes at most, starting on a character of its own: a UTF-8
// character is never cut in two.
std::string Tail(const std::string& text, std::size_t limit) {
  // Only called when text is longer than limit, so this cannot wrap below zero. The start moves
  // forward past continuation bytes (10xxxxxx), so the tail may be a few bytes shorter than limit.
  std::size_t start = text.size() - limit;
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  return text.substr(start);
}

bool IsSet(const std::string& value) { return !value.empty() && value != "(Standard)"; }

// Each set value adds one declaration ending in "; ". With none set, the list is empty and the
// rule has no declarations besides its fixed ones.
std::string StyleList(const std::string& fontFace, const std::string& textSize,
                      const std::string& color) {
  std::string list;
  if (IsSet(fontFace)) list += "font-family:" + fontFace + "; ";
  if (IsSet(textSize)) list += "font-size:" + textSize + "; ";
  if (IsSet(color)) list += "color:" + color + "; ";
  return list;
}

// The window of at most nine page numbers around `current`, then one entry per page.
template <typename LinkTo>
std::string NumberNav(std::int32_t first, std::int32_t last, std::int32_t current, LinkTo linkTo) {
  std::int32_t begin = first;
  std::int32_t end = last;
  // For first 0, last 20: current 10 gives 6..14, current 2 gives 0..8, and current 18 gives
  // 14..22, which is clipped to 12..20. With nine pages or fewer, every page is listed.
  if (last - first > 8) {
    begin = current - first > 4 ? current - 4 : first;
    end = begin + 8;
    if (end > last) {
      begin = last - 8;
      end = last;
    }
  }
  std::string nav;
  for (std::int32_t k = begin; k <= end; ++k) {
    // Labels count from 1 relative to first, so page first always shows as "1".
    std::string label = std::to_string(k - first + 1);
    // The current page is shown bracketed and unlinked. Every other page links through linkTo,
    // with " | " between entries.
    nav += k == current ? "[" + label + "]\n" : "<a href=\"" + linkTo(k) + "\">" + label + "</a> \n";
    if (k < end) nav += " | ";
  }
  return nav;
}

}  // namespace

// "Trip" with "/Rome/Day1" gives "Trip - Rome - Day1", and the root "/" gives the project name
// alone. A title over 40 bytes falls back to the path, which keeps its slashes. If the path is
// still too long, "..." plus its last bytes is used.
std::string CProject::MakeAlbumTitle(const std::string& albumPath) const {
  const std::string path(platform::TrimBlanks(albumPath));
  std::string title = settings.projectName + path;
  ReplaceAll(title, "/", " - ");
  if (path == "/") title = settings.projectName;
  if (title.size() > kTitleLimit) title = path;
  if (title.size() > kTitleLimit) title = "..." + Tail(title, kTitleLimit);
  return title;
}

std::string CProject::BuildStyleBlock() const {
  const std::string table = StyleList(settings.fontFace, settings.textSize, settings.textColor);
  const std::string link = StyleList(settings.fontFace, settings.textSize, settings.linkColor);
  std::string block = "<style type=\"text/css\">\n";
  block += ".GalvoraCSS {" + table + "}\n";
  // The last selector styles the .GalvoraNAV cell's own text, so the page numbers without links
  // also take the link colour and font.
  for (const char* selector : {".GalvoraNAV a", ".GalvoraNAV a:link", ".GalvoraNAV a:visited",
                               ".GalvoraNAV a:active", ".GalvoraNAV a:hover", ".GalvoraNAV"}) {
    block += std::string(selector) + " {text-decoration:none; " + link + "}\n";
  }
  block += "</style>\n";
  return block;
}

std::string CProject::BuildPageNumberNav(std::int32_t first, std::int32_t last,
                                         std::int32_t current) const {
  return NumberNav(first, last, current,
                   [&](std::int32_t k) { return PageFileName(settings.shortName, k); });
}

// This uses the same nine-number window as BuildPageNumberNav; only the file each number links to
// differs.
std::string CProject::BuildSlideNumberNav(std::int32_t first, std::int32_t last,
                                          std::int32_t current) const {
  return NumberNav(first, last, current,
                   [&](std::int32_t k) { return SlidePageFileName(settings.shortName, k); });
}
