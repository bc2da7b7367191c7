// An output folder as the tests compare it: every file with its bytes, by
// relative path, without the run's own bookkeeping.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "model/output_marker.h"
#include "platform/sqlite_database.h"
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

// The files the build manifest of `folder` knows, each with whether its
// contents are vouched for (false while it may be half made).
inline std::map<std::string, bool> ManifestFiles(const std::string& folder) {
  platform::SqliteDatabase db(folder + "/" + std::string(kBuildManifest), platform::SqliteDatabase::Mode::ReadWrite);
  std::map<std::string, bool> files;
  auto query = db.Prepare("SELECT path, hash IS NOT NULL FROM files");
  while (query.Step()) files[query.Text(0)] = query.Integer(1) != 0;
  return files;
}

}  // namespace testing_support
