// Text placed inside the string literals of generated JavaScript. Captions and
// addresses are the user's bytes; without escaping a quote would end the string
// and a "</script>" would end the whole script early.
#pragma once

#include <string>
#include <string_view>

// `text` made safe for a JavaScript string literal delimited by `quote` (' or "):
// backslash, the quote, CR, LF, TAB, U+2028 and U+2029 become escapes, and "</" and
// "<!--" are broken up so that the HTML parser does not end or hide the script.
// The string's value in the browser is `text` itself.
std::string EscapeScriptString(std::string_view text, char quote);
