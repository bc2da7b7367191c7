// One source picture and every output the run wants of it: the unit of work
// that is decoded once and handed to a worker process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/run_report.h"

namespace imaging {

struct PictureTarget {
  std::int32_t boxWidth = 0;
  std::int32_t boxHeight = 0;
  std::string path;  // the output file
};

struct PictureJob {
  std::string source;
  std::int32_t rotation = 0;  // the item's marks
  bool flipHorizontal = false;
  bool flipVertical = false;
  std::string caption;
  std::vector<PictureTarget> targets;  // in the order the sizes are made
};

// What became of a job: one flag per target, and the problems in the order
// they arose.
struct PictureOutcome {
  std::vector<bool> written;
  std::vector<ReportEntry> problems;
};

}  // namespace imaging
