// An output folder as the tests compare it: every file with its bytes, by
// relative path, without the run's own bookkeeping.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "model/output_marker.h"
#include "support/test_support.h"

namespace testing_support {

inline std::map<std::string, std::string> OutputTree(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || IsOutputBookkeeping(entry.path().filename().string())) continue;
    files[std::filesystem::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
  }
  return files;
}

}  // namespace testing_support
