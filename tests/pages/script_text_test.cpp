// Escaping for generated script strings: the exact escapes, and node reading
// every escaped text back as the original bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/script_text.h"
#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// One row of the escape table: the input text, the quote character that will delimit it in the
// script, and the exact text EscapeScriptString must return for that pair.
struct EscapeCase {
  std::string text;
  char quote;
  std::string expected;
};

// Only the chosen quote is escaped, so "it's" becomes it\'s inside single quotes but stays as it
// is inside double quotes; "</" and "<!" get a backslash so the page's HTML parser cannot end the
// script or open a comment, and non-ASCII letters pass through unchanged.
const std::vector<EscapeCase> kCases = {
    {"plain text", '"', "plain text"},
    {"", '"', ""},
    {R"(say "hi")", '"', R"(say \"hi\")"},
    {R"(say "hi")", '\'', R"(say "hi")"},
    {"it's", '\'', R"(it\'s)"},
    {"it's", '"', "it's"},
    {R"(C:\bilder\x.jpg)", '\'', R"(C:\\bilder\\x.jpg)"},
    {"two\nlines\r\n", '"', R"(two\nlines\r\n)"},
    {"</script><b>x</b>", '"', R"(<\/script><b>x<\/b>)"},
    {"<!--<script>", '"', R"(<\!--<script>)"},
    {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", '"', R"(a\u2028b\u2029c)"},
    {"Müller & <i>Söhne</i>", '"', R"(Müller & <i>Söhne<\/i>)"},
};

}  // namespace

TEST(EscapeScriptString, EscapesWhatEndsTheStringOrTheScript) {
  for (const EscapeCase& c : kCases) {
    EXPECT_EQ(EscapeScriptString(c.text, c.quote), c.expected) << c.text;
  }
}

// Each escaped text becomes a quoted array element, and node prints every value's UTF-8 bytes as
// hex, one line per case.
TEST(EscapeScriptString, NodeReadsBackTheOriginalBytes) {
  TempDir dir;
  std::string script = "const values = [\n";
  for (const EscapeCase& c : kCases) {
    script += c.quote + EscapeScriptString(c.text, c.quote) + c.quote + ",\n";
  }
  script += "];\nfor (const v of values) console.log(Buffer.from(v, 'utf8').toString('hex'));\n";
  WriteBytes(dir / "values.js", script);
  int status = -1;
  const std::string output = RunCommand("node " + ShellQuote(dir / "values.js"), &status);
  // A non-zero status means the generated array did not parse, and printing the script shows which
  // literal broke it.
  ASSERT_EQ(status, 0) << script;
  std::string expected;
  static const char kHex[] = "0123456789abcdef";
  for (const EscapeCase& c : kCases) {
    // Each byte becomes two hex digits, high half first: 'A' (65) gives "41".
    for (unsigned char byte : c.text) {
      expected += kHex[byte >> 4];
      expected += kHex[byte & 15];
    }
    expected += '\n';
  }
  EXPECT_EQ(output, expected);
}
