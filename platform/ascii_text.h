// Small text rules shared by every layer: white space and ASCII case. Bytes
// above 127 are left as they are, so UTF-8 text passes through unharmed.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Blanks, tabs, line ends, vertical tabs and form feeds removed on both ends.
std::string_view TrimBlanks(std::string_view text);

char LowerAscii(char c);
std::string LowerAscii(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Case-insensitive order; names that differ only in case keep a fixed order.
bool LessIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
