// Files of the benchmark programs (see bench_files.h).
#include "bench/bench_files.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

// mkdtemp rewrites the six X's in place, so the pattern is kept in a mutable string and is
// returned with the name the call chose, plus a '/' so that callers can append file names
// directly.
std::string MakeTemporaryFolder(const char* stem) {
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return pattern + "/";
}

std::vector<std::string> JpegsIn(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    // The extension is lowered before it is compared, so "IMG.JPG" and "a.Jpeg" both count.
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (entry.is_regular_file() && (extension == ".jpg" || extension == ".jpeg")) {
      files.push_back(entry.path().string());
    }
  }
  // The sort fixes the order whatever order the directory listing gives, so two runs on one folder
  // see the same sequence.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // Each ' becomes '\'' (close the quote, an escaped quote, reopen), so "it's" becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
