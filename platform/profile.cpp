// INI profile files. Lines are kept as they are on disk so that a write
// changes exactly one line (or adds one) and nothing else.
#include "platform/profile.h"
#include "platform/ascii_text.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/file_system.h"

namespace platform {
namespace {

struct Lines {
  std::vector<std::string> text;  // each line without its line end
  bool crlf = false;              // the file's own line ends
  bool endsWithNewline = true;
};

// The first kProfileSizeLimit bytes of a regular file. Opened without
// waiting, so that a FIFO in its place cannot hang the start; a device or a
// link to one (/dev/zero) is never read.
std::optional<std::string> ReadProfileBytes(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file) return std::nullopt;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string content;
  if (ReadUpTo(file.get(), kProfileSizeLimit, content) != 0) return std::nullopt;
  return content;
}

std::optional<Lines> ReadLines(const std::string& path) {
  const std::optional<std::string> bytes = ReadProfileBytes(path);
  if (!bytes) return std::nullopt;
  const std::string& content = *bytes;

  Lines lines;
  lines.crlf = content.find("\r\n") != std::string::npos;
  lines.endsWithNewline = content.empty() || content.back() == '\n';
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.text.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> SplitKeyLine(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

// Where a key stands in the file: the section's header line, the key's line
// (if found) and the last line of the section that holds anything.
struct Location {
  std::optional<std::size_t> section;
  std::optional<std::size_t> key;
  std::size_t lastContent = 0;
};

Location Find(const Lines& lines, std::string_view section, std::string_view key) {
  Location where;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.text.size(); ++i) {
    if (auto name = SectionName(lines.text[i])) {
      if (inSection) break;  // only the first section of that name counts
      inSection = EqualsIgnoringCase(*name, section);
      if (inSection) where.section = where.lastContent = i;
      continue;
    }
    if (!inSection) continue;
    if (!TrimBlanks(lines.text[i]).empty()) where.lastContent = i;
    auto keyLine = SplitKeyLine(lines.text[i]);
    if (keyLine && EqualsIgnoringCase(keyLine->key, key)) {
      where.key = i;
      break;
    }
  }
  return where;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Cuts to at most `limit` bytes without splitting a UTF-8 sequence.
std::string_view CapUtf8(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::optional<std::string> ReadRawValue(const std::string& path, std::string_view section,
                                        std::string_view key) {
  const auto lines = ReadLines(path);
  if (!lines) return std::nullopt;
  const Location where = Find(*lines, section, key);
  if (!where.key) return std::nullopt;
  return std::string(SplitKeyLine(lines->text[*where.key])->value);
}

}  // namespace

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback) {
  const auto raw = ReadRawValue(path, section, key);
  const std::string_view value = raw ? Unquote(*raw) : TrimBlanks(fallback);
  return std::string(CapUtf8(value, kProfileValueLimit));
}

int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                   int fallback) {
  const auto raw = ReadRawValue(path, section, key);
  if (!raw) return fallback;
  std::string_view text = *raw;
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long long magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    magnitude = std::min<long long>(magnitude * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  const long long value = negative ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  // A line break would end the value early and start a line of its own (a
  // section or a key) in the file: such a value cannot be kept on one line.
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  Lines lines = ReadLines(path).value_or(Lines{});
  const std::string entry = std::string(key) + "=" + std::string(value);
  const Location where = Find(lines, section, key);
  if (where.key) {
    lines.text[*where.key] = entry;
  } else if (where.section) {
    lines.text.insert(lines.text.begin() + static_cast<std::ptrdiff_t>(where.lastContent) + 1, entry);
  } else {
    lines.text.push_back("[" + std::string(section) + "]");
    lines.text.push_back(entry);
    lines.endsWithNewline = true;
  }

  const char* newline = lines.crlf ? "\r\n" : "\n";
  std::string content;
  for (std::size_t i = 0; i < lines.text.size(); ++i) {
    content += lines.text[i];
    if (i + 1 < lines.text.size() || lines.endsWithNewline) content += newline;
  }
  return WriteFileAtomically(path, content);
}

std::string ProfileProblem(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "";
  if (!S_ISREG(info.st_mode)) return "not read, it is not a regular file; the defaults apply";
  if (static_cast<std::uint64_t>(info.st_size) > kProfileSizeLimit) return "only its first 1 MB is read";
  return "";
}

}  // namespace platform
