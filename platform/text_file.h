// Text files as pages and drafts are kept: CR LF on disk, LF in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole file with every CR LF turned into LF; nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

// Writes `text` with every LF turned into CR LF. The file appears complete under
// its name or not at all (written to a temporary name, then renamed).
bool WriteTextFile(const std::string& path, std::string_view text);

// The bytes on disk of `text` (LF as CR LF), and the text of such bytes.
std::string TextFileBytes(std::string_view text);
std::string TextOfFileBytes(std::string_view bytes);

}  // namespace platform
