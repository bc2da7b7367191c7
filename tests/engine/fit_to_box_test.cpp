// FitToBox: the fitting table, the one-pixel snap in both directions and the
// inputs that have no sensible fit.
#include <gtest/gtest.h>

#include <limits>

#include "model/project.h"

namespace {

struct FitCase {
  std::int32_t w, h, boxWidth, boxHeight;
  CProject::Size expected;
};

class FitToBoxTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToBoxTest, GivesTheFittedSize) {
  const FitCase& c = GetParam();
  EXPECT_EQ(CProject::FitToBox(c.w, c.h, c.boxWidth, c.boxHeight), c.expected)
      << c.w << "x" << c.h << " into " << c.boxWidth << "x" << c.boxHeight;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitToBoxTest,
    ::testing::Values(
        FitCase{1024, 768, 160, 120, {160, 120}},   // 119.99... snaps up to the box height
        FitCase{3000, 2000, 160, 120, {160, 106}},
        FitCase{2000, 3000, 160, 120, {80, 120}},
        FitCase{1280, 1024, 160, 120, {149, 120}},  // truncated, and 150 is not within one of 160
        FitCase{100, 50, 800, 600, {800, 400}},     // enlarged to touch the box
        FitCase{4000, 3000, 800, 600, {800, 600}},
        FitCase{1000, 1000, 160, 120, {120, 120}},
        FitCase{160, 119, 160, 120, {160, 120}},    // one short: snaps up
        FitCase{160, 121, 160, 120, {160, 120}},    // one over: snaps down
        FitCase{9, 100, 10, 100, {10, 100}},        // the width snaps up too
        FitCase{11, 115, 10, 100, {10, 100}}));     // and down

TEST(FitToBox, AnEmptyBoxOrPictureGivesNothing) {
  EXPECT_EQ(CProject::FitToBox(640, 480, 0, 0), CProject::Size{});
  EXPECT_EQ(CProject::FitToBox(640, 480, 160, 0), CProject::Size{});
  EXPECT_EQ(CProject::FitToBox(640, 480, 0, 120), CProject::Size{});
  EXPECT_EQ(CProject::FitToBox(0, 480, 160, 120), CProject::Size{});
  EXPECT_EQ(CProject::FitToBox(640, -1, 160, 120), CProject::Size{});
}

TEST(FitToBox, ExtremeProportionsDoNotOverflow) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(CProject::FitToBox(1, 400'000'000, 9998, 9998), (CProject::Size{0, 9998}));
  EXPECT_EQ(CProject::FitToBox(kMax, 1, 9998, 9998), (CProject::Size{9998, 0}));
  EXPECT_EQ(CProject::FitToBox(1, 1, kMax, kMax), (CProject::Size{kMax, kMax}));
}

}  // namespace
