// What a finished run offers to look at, by project type: the batch conversion
// and types no run takes have no first page, so their folder is opened.
#include "pages/run_preview.h"

#include <gtest/gtest.h>

namespace {

struct RunResultCase {
  std::int32_t type;
  bool firstPage;
};

TEST(RunResult, OpensTheFirstPageOrTheFolderByType) {
  const RunResultCase cases[] = {{1001, true},  {1003, true},  {2001, true},  {2003, true}, {3001, false},
                                 {4001, true},  {5001, true},  {6001, true},  {7001, true}, {0, false},
                                 {1000, false}, {3000, false}, {4000, false}, {7000, false}};
  const std::string folder = "/home/u/Meine Bilder/Urlaub/";
  for (const RunResultCase& c : cases) {
    EXPECT_EQ(ShowsFirstPage(c.type), c.firstPage) << c.type;
    EXPECT_EQ(RunResultPath(c.type, folder), c.firstPage ? folder + "gvr00000.htm" : folder) << c.type;
  }
}

}  // namespace
