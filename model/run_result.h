// What a run wrote, as one value: the output names of each picture, the
// figures of the output folder, the first page and the outcome. The names are
// recorded into the items in one place (CProject::RecordPictureOutputs), for
// the pages that link them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/project_item.h"
#include "model/window_actions.h"

// The names of one picture's outputs, one per size in the order A, B, C,
// whether or not the file could be written: pages link what the run meant to write.
struct PictureOutputs {
  CProjectItem* item = nullptr;
  std::int32_t outputIndex = 0;
  std::vector<std::string> addresses;  // relative to the output folder, as pages link them
};

struct OutputCounts {
  std::int64_t files = 0;
  std::int64_t folders = 0;
  std::int64_t bytes = 0;
  bool operator==(const OutputCounts&) const = default;
};

struct RunResult {
  std::vector<PictureOutputs> pictures;
  OutputCounts counts;
  std::string firstPage;  // empty when the type has none or it was not written
  WorkOutcome outcome;    // cancelled, failures and notices of the report
};
