// The output page's summary lines: kilobytes and minutes cut, never rounded.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/output_summary.h"

namespace {

// One row: a byte total and the size line and upload-time line it must produce.
struct SummaryCase {
  std::int64_t totalBytes;
  std::string sizeLine;
  std::string timeLine;
};

class OutputSummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(OutputSummaryTest, CutsKilobytesAndMinutes) {
  const SummaryCase& c = GetParam();
  // The file count and the folder stay fixed, since only the byte total affects these two lines.
  const OutputSummary summary = SummarizeOutputFigures(c.totalBytes, 7, "Urlaub");
  EXPECT_EQ(summary.sizeLine, c.sizeLine);
  EXPECT_EQ(summary.timeLine, c.timeLine);
}

// Kilobytes are bytes / 1024 cut down, so 983039 gives 959; the minutes are bits / (rate × 1024) /
// 60 cut down, so 983040 bytes = 7864320 bits take exactly 60 s at 131072 bit/s, giving 1 min, and
// 10485760 bytes take 640 s, which is 10 min.
INSTANTIATE_TEST_SUITE_P(
    Figures, OutputSummaryTest,
    testing::Values(
        SummaryCase{0, "Gesamtgröße der Daten: 0 KB", "Upload-Zeit: 128kbit>0min - 256kbit>0min - 1mbit>0min"},
        SummaryCase{1023, "Gesamtgröße der Daten: 0 KB", "Upload-Zeit: 128kbit>0min - 256kbit>0min - 1mbit>0min"},
        SummaryCase{983039, "Gesamtgröße der Daten: 959 KB",
                    "Upload-Zeit: 128kbit>0min - 256kbit>0min - 1mbit>0min"},
        SummaryCase{983040, "Gesamtgröße der Daten: 960 KB",
                    "Upload-Zeit: 128kbit>1min - 256kbit>0min - 1mbit>0min"},
        SummaryCase{10485760, "Gesamtgröße der Daten: 10240 KB",
                    "Upload-Zeit: 128kbit>10min - 256kbit>5min - 1mbit>1min"},
        // Beyond 2 GiB the figures must not wrap around.
        SummaryCase{5'000'000'000, "Gesamtgröße der Daten: 4882812 KB",
                    "Upload-Zeit: 128kbit>5086min - 256kbit>2543min - 1mbit>635min"}));

// The folder line always begins with "./", even for an empty folder name, and the umlaut passes
// through as it is.
TEST(OutputSummary, NamesFolderAndCount) {
  const OutputSummary summary = SummarizeOutputFigures(0, 12, "Tag 1 ä");
  EXPECT_EQ(summary.folderLine, "Ausgabeordner: ./Tag 1 ä");
  EXPECT_EQ(summary.countLine, "Anzahl der Dateien: 12");
  EXPECT_EQ(SummarizeOutputFigures(0, 0, "").folderLine, "Ausgabeordner: ./");
}

}  // namespace
