// Captions from XMP packets (see xmp_caption.h).
#include "imaging/xmp_caption.h"

#include <cstdlib>

#include "imaging/metadata.h"
#include "imaging/text_encoding.h"

namespace imaging {
namespace {

// XML character data with its five named escapes and numeric references undone.
std::string Unescape(std::string_view escaped) {
  std::string text;
  for (std::size_t at = 0; at < escaped.size();) {
    // Only an '&' starts a reference, and the reference ends at the next ';'.
    const std::size_t end = escaped[at] == '&' ? escaped.find(';', at) : std::string_view::npos;
    // If there is no ';', or the span from '&' to ';' is longer than ten characters, it is not a
    // reference. The '&' is copied as it is and scanning resumes at the next character.
    if (end == std::string_view::npos || end - at > 10) {
      text += escaped[at++];
      continue;
    }
    const std::string_view name = escaped.substr(at + 1, end - at - 1);
    if (name == "amp") text += '&';
    else if (name == "lt") text += '<';
    else if (name == "gt") text += '>';
    else if (name == "quot") text += '"';
    else if (name == "apos") text += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      // Numeric references: "&#233;" and "&#xE9;" both give code point 233, appended as UTF-8.
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits(name.substr(hex ? 2 : 1));
      char* rest = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &rest, hex ? 16 : 10);
      // A reference with no digits or a stray character, such as "&#x;" or "&#12a;", is kept
      // literally.
      if (digits.empty() || *rest != '\0') {
        text += escaped.substr(at, end - at + 1);
      } else if (code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
        AppendUtf8(text, static_cast<char32_t>(code));
      }
    } else {
      // Unknown named references such as "&nbsp;" are kept as written.
      text += escaped.substr(at, end - at + 1);
    }
    at = end + 1;
  }
  return text;
}

}  // namespace

std::string XmpDescription(std::string_view packet) {
  // A plain text search rather than an XML parse: only the first dc:description element is looked
  // at.
  const std::size_t element = packet.find("<dc:description");
  if (element == std::string_view::npos) return {};
  const std::size_t close = packet.find("</dc:description>", element);
  if (close == std::string_view::npos) return {};
  const std::string_view description = packet.substr(element, close - element);
  const std::size_t item = description.find("<rdf:li");
  const std::size_t start = item == std::string_view::npos ? item : description.find('>', item);
  // Without an rdf:li, or with a self-closing "<rdf:li/>", there is no caption.
  if (start == std::string_view::npos || description[start - 1] == '/') return {};
  const std::size_t end = description.find("</rdf:li>", start);
  if (end == std::string_view::npos) return {};
  // Returns the text between the first rdf:li's '>' and the next closing tag, unescaped.
  return Unescape(description.substr(start + 1, end - start - 1));
}

void AttachXmpCaption(FIBITMAP* picture, std::string_view packet) {
  FITAG* existing = nullptr;
  // An existing IPTC caption wins; the XMP description is used only when there is none.
  if (FreeImage_GetMetadata(FIMD_IPTC, picture, "Caption-Abstract", &existing)) return;
  const std::string caption = XmpDescription(packet);
  if (!caption.empty()) SetIptcText(picture, "Caption-Abstract", caption);
}

}  // namespace imaging
