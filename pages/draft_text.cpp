// The replacement rule all placeholder filling goes through, page tidying, the
// EXIF cell fillers and the page file names.
#include "pages/draft_text.h"
#include "pages/html_text.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Shared scan of ReplaceAll and ReplaceNumbered: `accept` decides whether the
// match at a position counts.
template <typename Accept>
int ReplaceMatches(std::string& text, std::string_view word, std::string_view replacement,
                   Accept accept) {
  if (word.empty()) return 0;
  int count = 0;
  std::size_t pos = text.find(word);
  while (pos != std::string::npos) {
    if (!accept(pos)) {
      pos = text.find(word, pos + 1);
      continue;
    }
    text.replace(pos, word.size(), replacement);
    ++count;
    pos = text.find(word, pos + replacement.size());
  }
  return count;
}

}  // namespace

int ReplaceAll(std::string& text, std::string_view word, std::string_view replacement) {
  return ReplaceMatches(text, word, replacement, [](std::size_t) { return true; });
}

int ReplaceNumbered(std::string& text, std::string_view word, std::string_view replacement) {
  return ReplaceMatches(text, word, replacement, [&](std::size_t pos) {
    std::size_t after = pos + word.size();
    return after >= text.size() || !IsDigit(text[after]);
  });
}

void TidyPage(std::string& text) {
  ReplaceAll(text, "<meta content=\"Microsoft FrontPage 4.0\" name=\"GENERATOR\">",
             "<meta name=\"GENERATOR\" content=\"Ostrel Galvora\">");
  ReplaceAll(text, "<meta content=\"FrontPage.Editor.Document\" name=\"ProgId\">", " ");
  std::erase_if(text, [](char c) { return c == '\t' || c == '\r'; });
  for (int round = 0; round < 5; ++round) {
    ReplaceAll(text, "\n\n", "\n");
    ReplaceAll(text, "\n ", "\n");
    ReplaceAll(text, "  ", " ");
  }
}

void ApplyExifPlaceholders(std::string& text, const CProjectItem* item, std::int32_t n) {
  struct Field {
    const char* placeholder;
    const std::string CProjectItem::*value;
    const char* prefix;
  };
  static constexpr Field kFields[] = {
      {"GVR_EXIF_MAKE_", &CProjectItem::exifMake, ""},
      {"GVR_EXIF_MODEL_", &CProjectItem::exifModel, ""},
      {"GVR_EXIF_DATE_", &CProjectItem::exifDateTime, ""},
      {"GVR_EXIF_ISO_", &CProjectItem::exifIsoSpeed, "ISO "},
      {"GVR_EXIF_FNUMBER_", &CProjectItem::exifFNumber, ""},
      {"GVR_EXIF_EXPOSURE_", &CProjectItem::exifExposureTime, ""},
      {"GVR_EXIF_FOCAL_", &CProjectItem::exifFocalLength, ""},
  };
  const std::string number = std::to_string(n);
  for (const Field& field : kFields) {
    std::string filler = "&nbsp";
    if (item != nullptr) {
      const std::string& value = item->*field.value;
      filler = value.empty() ? "&nbsp;" : HtmlText(field.prefix + value);
    }
    ReplaceNumbered(text, field.placeholder + number, filler);
  }
}

std::string ZeroPadded(std::int32_t number, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*d", digits, static_cast<int>(number));
  return buffer;
}

std::string PageAddress(std::string_view address) {
  constexpr std::string_view kEncoded = "%#?&\"<>\t\r\n";
  std::string out;
  out.reserve(address.size());
  for (std::size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    const bool repeatedSpace = c == ' ' && i > 0 && address[i - 1] == ' ';
    if (!repeatedSpace && kEncoded.find(c) == std::string_view::npos) {
      out += c;
      continue;
    }
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
    out += escape;
  }
  return out;
}

std::string PageFileName(std::string_view shortName, std::int32_t number) {
  return std::string(shortName) + ZeroPadded(number, 5) + ".htm";
}

std::string FirstPageFileName(std::string_view shortName) { return PageFileName(shortName, 0); }

std::string SlidePageFileName(std::string_view shortName, std::int32_t number) {
  return std::string(shortName) + "-sld-" + ZeroPadded(number, 5) + ".htm";
}
