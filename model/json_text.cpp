// Lossless byte texts in JSON: plain strings for UTF-8, percent escapes for the rest.
#include "model/json_text.h"

#include "platform/ascii_text.h"
#include "platform/utf8_text.h"

namespace {

// The key of the one-member object that holds a text which is not valid UTF-8.
constexpr std::string_view kBytesKey = "bytes";

// A "%" is forced to length 0 so it is always escaped and decoding stays unambiguous: "50%"
// becomes "50%25", while valid multibyte sequences are copied whole.
std::string PercentEncoded(std::string_view text) {
  std::string encoded;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = text[i] == '%' ? 0 : platform::Utf8SequenceLength(text, i);
    if (length > 0) {
      encoded.append(text.substr(i, length));
      i += length;
      continue;
    }
    encoded += "%" + platform::HexByte(static_cast<unsigned char>(text[i]));
    ++i;
  }
  return encoded;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // A "%" with fewer than two characters after it, such as a trailing "%4", makes the whole text
    // unreadable; no partial text is returned.
    if (text.size() - i < 3) return std::nullopt;
    const int high = platform::HexDigitValue(text[i + 1]);
    const int low = platform::HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%FC" gives 15 * 16 + 12 = 252, the byte 0xFC.
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

}  // namespace

// An empty text counts as valid; a length of 0 marks a byte that starts no valid sequence.
bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = platform::Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

nlohmann::ordered_json TextToJson(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  return {{kBytesKey, PercentEncoded(text)}};
}

std::optional<std::string> TextFromJson(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  // An object with any other member beside "bytes" is rejected.
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  const auto bytes = value.find(kBytesKey);
  if (bytes == value.end() || !bytes->is_string()) return std::nullopt;
  return PercentDecoded(bytes->get_ref<const std::string&>());
}
