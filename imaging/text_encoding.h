// Conversions between the program's UTF-8 text and Windows-1252, the code page
// that IPTC readers assume when a file declares no character set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace imaging {

bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 bytes of the code point `c` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined
// become the C1 control characters of the same value.
std::string Windows1252ToUtf8(std::string_view text);

// The text unchanged when it is valid UTF-8, else taken as Windows-1252.
std::string ToUtf8(std::string_view text);

// UTF-8 as Windows-1252; nullopt when the text is not valid UTF-8 or holds a
// character the code page lacks.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

}  // namespace imaging
