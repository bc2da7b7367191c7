// INI profile files with the rules of the classic profile-string functions:
// sections and keys match case-insensitively, values are trimmed and lose one
// pair of matching quotes, reads are capped at 259 bytes. A file that cannot be
// read, or is no regular file, behaves as missing; a write replaces the file
// atomically.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kProfileValueLimit = 259;
// Only a regular file is read, and only this much of it.
inline constexpr std::size_t kProfileSizeLimit = 1024 * 1024;

// Why `path` is not read as it stands ("not read, it is not a regular file;
// the defaults apply", "only its first 1 MB is read"); empty for a missing
// file or one read whole. The front ends say it once at start.
std::string ProfileProblem(const std::string& path);

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback);

// The leading decimal number of the value (an optional sign, then digits);
// a value that does not start with one gives 0; a missing key gives `fallback`.
int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                   int fallback);

// Creates the file, section or key as needed; every other line stays as it was.
// A value with a line break is refused (false) and the file is left alone.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace platform
