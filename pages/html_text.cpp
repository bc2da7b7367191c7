// HTML escaping of the texts a page shows.
#include "pages/html_text.h"

namespace {

const char* Reference(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return nullptr;
  }
}

// True when the underscore at `i` ends "GVR" or "OSTREL", whatever follows.
bool StartsPlaceholderWord(std::string_view text, std::size_t i) {
  const std::string_view before = text.substr(0, i);
  return before.ends_with("GVR") || before.ends_with("OSTREL");
}

}  // namespace

std::string HtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (const char* reference = Reference(c)) {
      out += reference;
    } else if (c == '_' && StartsPlaceholderWord(text, i)) {
      out += "&#95;";
    } else {
      out += c;
    }
  }
  return out;
}
