// What a finished run offers to look at: the page the output preview shows and
// what the window's "Öffnen" opens, by project type.
#pragma once

#include <cstdint>
#include <string>

// Whether a run of `projectType` has a first page to show: not for a batch
// conversion, which writes pictures only, nor for a type no run takes.
bool ShowsFirstPage(std::int32_t projectType);

// What to open of the run written to `folder` (ending in "/"): its first page
// where ShowsFirstPage, else the folder itself.
std::string RunResultPath(std::int32_t projectType, const std::string& folder);
