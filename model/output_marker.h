// The files every run leaves in its output folder. A folder walk that meets the
// marker below the folder being imported knows an output of ours and leaves it
// out, so that a project folder inside the picture folder never imports itself.
// The build manifest records what the runs wrote there.
#pragma once

#include <string_view>

inline constexpr std::string_view kOutputMarker = ".galvora-output";
inline constexpr std::string_view kOutputMarkerText = "Written by Galvora. This folder is left out of imports.\n";

// The build manifest and the files SQLite keeps beside it ("-wal", "-journal")
// all start with this name.
inline constexpr std::string_view kBuildManifest = ".galvora-manifest";

// Our own bookkeeping in an output folder: never counted as output.
inline bool IsOutputBookkeeping(std::string_view fileName) {
  return fileName == kOutputMarker || fileName.starts_with(kBuildManifest);
}
