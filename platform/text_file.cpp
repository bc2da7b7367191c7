// Text files with CR LF line ends on disk and LF in memory.
#include "platform/text_file.h"

#include <fstream>
#include <sstream>

#include "platform/file_system.h"

namespace platform {

// Binary mode keeps the CR bytes for TextOfFileBytes; only a read error (bad) refuses, so an empty
// file gives an empty text.
std::optional<std::string> ReadTextFile(const std::string& path) {
  if (!IsRegularFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return TextOfFileBytes(buffer.str());
}

bool WriteTextFile(const std::string& path, std::string_view text) {
  return WriteFileAtomically(path, TextFileBytes(text));
}

std::string TextFileBytes(std::string_view text) {
  std::string raw;
  raw.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Every LF gets a CR, even one already after a CR: "a\r\n" becomes "a\r\r\n".
    if (c == '\n') raw += '\r';
    raw += c;
  }
  return raw;
}

std::string TextOfFileBytes(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Only a CR right before an LF is dropped; a lone or final CR stays.
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  return text;
}

}  // namespace platform
