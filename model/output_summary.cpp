// The output page's summary lines from the counters of the last run.
#include "model/output_summary.h"

namespace {

// Kilobytes per second of the three line rates: 128 kbit/s, 256 kbit/s, 1 Mbit/s.
constexpr std::int64_t kRates[] = {16, 32, 128};

std::int64_t UploadMinutes(std::int64_t kilobytes, std::int64_t kilobytesPerSecond) {
  return kilobytes / kilobytesPerSecond / 60;
}

}  // namespace

OutputSummary SummarizeOutputFigures(std::int64_t totalBytes, std::int64_t fileCount,
                                     const std::string& projectName) {
  const std::int64_t kilobytes = totalBytes / 1024;
  OutputSummary summary;
  summary.sizeLine = "Gesamtgröße der Daten: " + std::to_string(kilobytes) + " KB";
  summary.timeLine = "Upload-Zeit: 128kbit>" + std::to_string(UploadMinutes(kilobytes, kRates[0])) +
                     "min - 256kbit>" + std::to_string(UploadMinutes(kilobytes, kRates[1])) +
                     "min - 1mbit>" + std::to_string(UploadMinutes(kilobytes, kRates[2])) + "min";
  summary.folderLine = "Ausgabeordner: ./" + projectName;
  summary.countLine = "Anzahl der Dateien: " + std::to_string(fileCount);
  return summary;
}
