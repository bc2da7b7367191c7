// A worker's standard error, kept in its last few kilobytes (see error_tail.h).
#include "imaging/error_tail.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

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

ErrorTail::~ErrorTail() { Close(); }

bool ErrorTail::Open(int& writeEnd) {
  Close();
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  fd_ = ends[0];
  writeEnd = ends[1];
  return true;
}

void ErrorTail::Drain() {
  char buffer[4096];
  // A bounded amount per call: a worker that prints without end must not
  // keep the pool from its other work.
  for (int reads = 0; fd_ >= 0 && reads < 16; ++reads) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    if (got <= 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    text_.append(buffer, static_cast<std::size_t>(got));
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
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  text_.clear();
}

}  // namespace imaging
