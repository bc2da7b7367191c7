// The last words of a worker: what it printed last, read from its pipe,
// however much it printed before and whatever a sanitizer added after.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "imaging/error_tail.h"

namespace {

std::string LastLineOf(const std::string& printed) {
  imaging::ErrorTail tail;
  platform::Pipe pipe;
  EXPECT_TRUE(platform::OpenPipe(pipe));
  tail.Open(std::move(pipe.readEnd));
  // Written in pieces the pipe can take, read as a pool would.
  for (std::string_view rest = printed; !rest.empty(); rest.remove_prefix(std::min<std::size_t>(rest.size(), 8192))) {
    EXPECT_EQ(platform::WriteAll(pipe.writeEnd.get(), rest.substr(0, 8192)), 0);
    tail.Drain();
  }
  pipe.writeEnd.Close();
  while (tail.Fd() >= 0) tail.Drain();
  return tail.LastLine();
}

TEST(ErrorTail, KeepsTheLastLineWithWords) {
  const std::string chatter(200000, 'x');
  const struct {
    const char* name;
    std::string printed;
    std::string expected;
  } cases[] = {
      {"one line", "malloc(): corrupted top size\n", "malloc(): corrupted top size"},
      {"no line end", "free(): invalid pointer", "free(): invalid pointer"},
      {"blank lines after", "first\nsecond\r\n\n  \n", "second"},
      {"after much chatter", chatter + "\nTIFFReadDirectory: Warning\nterminate called\n", "terminate called"},
      {"sanitizer's closing line", "==7==ERROR: AddressSanitizer: SEGV\nSUMMARY: AddressSanitizer: SEGV in f\n==7==ABORTING\n",
       "SUMMARY: AddressSanitizer: SEGV in f"},
      {"control characters", "a\tb\x1b[0mc\n", "ab[0mc"},
      {"long line cut to its end", "start " + std::string(400, 'y') + " end\n", std::string(296, 'y') + " end"},
      {"nothing", "", ""},
      {"only a sanitizer's line", "==7==ABORTING\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LastLineOf(c.printed), c.expected) << c.name;
}

TEST(ErrorTail, ACutLineStartsWithAWholeCharacter) {
  std::string line;
  for (int i = 0; i < 200; ++i) line += "ü";  // two bytes each
  line += "x";
  const std::string last = LastLineOf(line + "\n");
  EXPECT_EQ(last.size(), 299u);
  EXPECT_EQ(last.substr(0, 2), "ü");
}

}  // namespace
