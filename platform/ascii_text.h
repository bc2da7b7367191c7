// Small text rules shared by every layer: white space, ASCII case, hex digits
// and percent escapes. Bytes above 127 are left as they are by the first two,
// so UTF-8 text passes through unharmed.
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

// A byte as two upper-case hex digits ("0A").
std::string HexByte(unsigned char byte);
// The value of a hex digit of either case; -1 for any other character.
int HexDigitValue(char c);

// The characters an address never needs to escape: ASCII letters, digits and "-._~".
bool IsUnreserved(unsigned char c);
// Every byte for which `plain` is false as "%" and HexByte; UTF-8 text thus
// becomes its escaped bytes.
std::string PercentEncoded(std::string_view text, bool (*plain)(unsigned char));

}  // namespace platform
