// Content fingerprints of files and texts (XXH3, 64 bits): fast enough to
// check every file of a large output folder on each run, and stable across
// program versions, so that a stored fingerprint stays comparable.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::uint64_t HashBytes(std::string_view bytes);

// The fingerprint of a whole file and the size read; nothing when it cannot be
// read (errno says why).
struct FileHash {
  std::uint64_t hash = 0;
  std::int64_t size = 0;
};
std::optional<FileHash> HashFile(const std::string& path);

// Builds one fingerprint from several parts; each part is delimited, so that
// ("ab", "c") and ("a", "bc") differ.
class HashBuilder {
 public:
  HashBuilder();
  ~HashBuilder();
  HashBuilder(const HashBuilder&) = delete;
  HashBuilder& operator=(const HashBuilder&) = delete;

  HashBuilder& Add(std::string_view text);
  HashBuilder& Add(std::int64_t number);
  std::uint64_t Finish() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
