// The file every run leaves in its output folder. A folder walk that meets it
// below the folder being imported knows an output of ours and leaves it out,
// so that a project folder inside the picture folder never imports itself.
#pragma once

#include <string_view>

inline constexpr std::string_view kOutputMarker = ".galvora-output";
inline constexpr std::string_view kOutputMarkerText = "Written by Galvora. This folder is left out of imports.\n";
