// A worker's standard error, kept in its last few kilobytes (see error_tail.h).
#include "imaging/error_tail.h"

#include <optional>
#include <string_view>
#include <utility>

namespace imaging {
namespace {

constexpr std::size_t kKeptBytes = 4096;
constexpr std::size_t kLineBytes = 300;

// The end of `line`, at most kLineBytes, from the start of a character on,
// without control characters.
std::string Printable(std::string_view line) {
  if (line.size() > kLineBytes) line.remove_prefix(line.size() - kLineBytes);
  while (!line.empty() && (static_cast<unsigned char>(line.front()) & 0xC0) == 0x80) line.remove_prefix(1);
  std::string printable;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) printable += c;
  }
  return printable;
}

}  // namespace

void ErrorTail::Open(platform::FileDescriptor readEnd) {
  Close();
  fd_ = std::move(readEnd);
}

void ErrorTail::Drain() {
  char buffer[4096];
  // A bounded amount per call: a worker that prints without end must not
  // keep the pool from its other work.
  for (int reads = 0; fd_ && reads < 16; ++reads) {
    const std::optional<std::size_t> got = platform::ReadAvailable(fd_.get(), buffer, sizeof buffer);
    if (!got) return;
    if (*got == 0) {
      fd_.Close();
      return;
    }
    text_.append(buffer, *got);
    if (text_.size() > 2 * kKeptBytes) text_.erase(0, text_.size() - kKeptBytes);
  }
}

std::string ErrorTail::LastLine() const {
  // From the end: the first line with words that is not a sanitizer's closing
  // "==1234==ABORTING" (its summary line is the one before).
  std::size_t end = text_.size();  // of the line looked at, exclusive
  while (end > 0) {
    const std::size_t newline = text_.rfind('\n', end - 1);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    std::string_view line(text_.data() + start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (!line.empty() && !line.starts_with("==")) return Printable(line);
    if (start == 0) break;
    end = start - 1;
  }
  return {};
}

void ErrorTail::Close() {
  fd_.Close();
  text_.clear();
}

}  // namespace imaging
