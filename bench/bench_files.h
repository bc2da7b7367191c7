// Files of the benchmark programs: their scratch folder and the photographs in it.
#pragma once

#include <string>
#include <vector>

// A new folder below the system's temporary folder, with a trailing '/'; ends
// the program when none can be made.
std::string MakeTemporaryFolder(const char* stem);

// `text` in single quotes for the shell, its own quotes kept.
std::string Quote(const std::string& text);

// The JPEG files directly in `folder` (.jpg or .jpeg in any case), sorted.
std::vector<std::string> JpegsIn(const std::string& folder);
