// The four summary lines of the output page after a run: total size, upload
// time at three line rates, output folder and file count. Kilobytes and minutes
// are cut, not rounded, as users of the old figures compare them.
#pragma once

#include <cstdint>
#include <string>

struct OutputSummary {
  std::string sizeLine;    // "Gesamtgröße der Daten: 959 KB"
  std::string timeLine;    // "Upload-Zeit: 128kbit>0min - 256kbit>0min - 1mbit>0min"
  std::string folderLine;  // "Ausgabeordner: ./Urlaub"
  std::string countLine;   // "Anzahl der Dateien: 12"
  bool operator==(const OutputSummary&) const = default;
};

OutputSummary SummarizeOutputFigures(std::int64_t totalBytes, std::int64_t fileCount,
                                     const std::string& projectName);
