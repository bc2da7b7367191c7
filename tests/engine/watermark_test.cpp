// The watermark: its size per box, its depth, the nine positions with their
// offsets, transparent and opaque stamping, and a watermark that cannot be used.
#include <gtest/gtest.h>

#include "tests/engine/picture_checks.h"

namespace {

using namespace picture_checks;

// Colour's alpha defaults to 255, so both are opaque.
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};

// The fixture prepares box A as 160 x 120, and the 320 x 240 black source fits that box exactly,
// so any bright pixel in an output comes from the stamp.
class Watermark : public ::testing::Test, public PipelineProject {
 protected:
  Watermark() {
    project.settings.formatIndex = 1;  // lossless, so pixels can be compared
    project.settings.widthA = 160;
    project.settings.heightA = 120;
    Save(SolidPicture(320, 240, kBlack).get(), dir / "black.png");
  }

  void UseWatermark(FIBITMAP* picture, const std::string& name) {
    Save(picture, dir / name);
    project.settings.watermarkFile = dir / name;
    ASSERT_TRUE(project.PrepareWatermark()) << ReportText();
  }

  Bitmap StampBlack(int boxWidth = 160, int boxHeight = 120) {
    EXPECT_TRUE(project.ProcessImage(0, false, false, dir / "black.png", boxWidth, boxHeight, dir / "out.png", ""));
    return Load(dir / "out.png");
  }
};

// A watermark is first fitted into the box and then scaled by the percent: 400 x 100 into 160 x
// 120 is 160 x 40, at 50% 80 x 20; into 800 x 600 it is 800 x 200, at 50% 400 x 100. Box C, 9999 x
// 9999, gets no watermark and an empty box.
TEST_F(Watermark, IsScaledIntoEachBoxByPercent) {
  project.settings.widthB = 800, project.settings.heightB = 600;
  project.settings.widthC = 9999, project.settings.heightC = 9999;
  project.settings.watermarkSize = 50;
  UseWatermark(SolidPicture(400, 100, kWhite).get(), "mark.png");
  ASSERT_TRUE(project.watermarks.watermarkA && project.watermarks.watermarkB);
  EXPECT_EQ(FreeImage_GetWidth(project.watermarks.watermarkA.get()), 80u);
  EXPECT_EQ(FreeImage_GetHeight(project.watermarks.watermarkA.get()), 20u);
  EXPECT_EQ(FreeImage_GetWidth(project.watermarks.watermarkB.get()), 400u);
  EXPECT_EQ(FreeImage_GetHeight(project.watermarks.watermarkB.get()), 100u);
  EXPECT_FALSE(project.watermarks.watermarkC);
  EXPECT_EQ(project.watermarks.watermarkBoxA, (CProject::Size{160, 120}));
  EXPECT_EQ(project.watermarks.watermarkBoxB, (CProject::Size{800, 600}));
  EXPECT_EQ(project.watermarks.watermarkBoxC, (CProject::Size{}));
  // ReleaseWatermark drops every prepared stamp.
  project.ReleaseWatermark();
  EXPECT_FALSE(project.watermarks.watermarkA || project.watermarks.watermarkB);
}

// A 200 x 300 picture fits 160 x 120 as 80 x 120, yet the stamp stays 80 x 20 because it was sized
// for the box, not for the picture.
TEST_F(Watermark, KeepsItsSizeOnAPortraitPicture) {
  project.settings.watermarkSize = 50;
  project.settings.watermarkPosition = 1;
  UseWatermark(SolidPicture(400, 100, kWhite).get(), "mark.png");
  Save(SolidPicture(200, 300, kBlack).get(), dir / "portrait.png");
  ASSERT_TRUE(project.ProcessImage(0, false, false, dir / "portrait.png", 160, 120, dir / "out.png", ""));
  const Bitmap out = Load(dir / "out.png");
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 80u);
  EXPECT_EQ(BrightBox(out.get()), (Box{0, 0, 80, 20}));
}

struct PositionCase {
  int position;
  int x, y;
};

class WatermarkPositions : public Watermark, public ::testing::WithParamInterface<PositionCase> {};

// A 40 x 10 stamp on a 160 x 120 picture with offsets 50 and 7.
TEST_P(WatermarkPositions, PlaceTheStamp) {
  project.settings.watermarkSize = 25;
  project.settings.watermarkPosition = GetParam().position;
  project.settings.watermarkOffsetX = 50;
  project.settings.watermarkOffsetY = 7;
  UseWatermark(SolidPicture(400, 100, kWhite).get(), "mark.png");
  const Bitmap out = StampBlack();
  EXPECT_EQ(BrightBox(out.get()), (Box{GetParam().x, GetParam().y, 40, 10}));
  EXPECT_TRUE(project.report.Empty()) << ReportText();
}

// The rows show that the side positions 4 and 5 use no offset and that unknown numbers fall back
// to the top-left corner without offsets.
INSTANTIATE_TEST_SUITE_P(Table, WatermarkPositions,
                         ::testing::Values(PositionCase{0, 60, 55},    // "Zentriert"
                                           PositionCase{1, 50, 7},     // "Oben-Links": both offsets
                                           PositionCase{2, 60, 7},     // "Oben-Mitte"
                                           PositionCase{3, 70, 7},     // "Oben-Rechts"
                                           PositionCase{4, 0, 55},     // "Links": touches the edge
                                           PositionCase{5, 120, 55},   // "Rechts"
                                           PositionCase{6, 50, 103},   // "Unten-Links"
                                           PositionCase{7, 60, 103},   // "Unten-Mitte"
                                           PositionCase{8, 70, 103},   // "Unten-Rechts"
                                           PositionCase{9, 0, 0}));    // any other number

// Left half opaque white, right half white but fully transparent.
Bitmap HalfTransparent(int bpp) {
  // 32 bits keep the alpha values of SolidPicture and SetPixel.
  Bitmap mark = SolidPicture(40, 20, kWhite, 32);
  for (int y = 0; y < 20; ++y) {
    for (int x = 20; x < 40; ++x) SetPixel(mark.get(), x, y, {255, 255, 255, 0});
  }
  if (bpp == 32) return mark;
  // An 8-bit palette picture whose transparent index is the right half's colour.
  Bitmap palette(FreeImage_Allocate(40, 20, 8));
  RGBQUAD* colours = FreeImage_GetPalette(palette.get());
  colours[0] = {255, 255, 255, 0};
  // RGBQUAD is ordered blue, green, red, reserved, so index 1 is pure red; if its transparency
  // were ignored, red would show on the black picture.
  colours[1] = {0, 0, 255, 0};  // red, so that an ignored transparency shows
  for (int y = 0; y < 20; ++y) {
    BYTE* line = FreeImage_GetScanLine(palette.get(), y);
    for (int x = 0; x < 40; ++x) line[x] = x < 20 ? 0 : 1;
  }
  // Index 0 stays opaque and index 1 becomes fully transparent.
  BYTE table[2] = {255, 0};
  FreeImage_SetTransparencyTable(palette.get(), table, 2);
  return palette;
}

// Both watermark forms must become 32 bits with alpha: the opaque left half brightens (5, 10),
// while the transparent right half and the area outside the stamp leave the picture black.
TEST_F(Watermark, TransparentPixelsLeaveThePicture) {
  project.settings.watermarkSize = 25;  // 40 x 20 into 160 x 120: 160 x 80, a quarter of it
  project.settings.watermarkPosition = 1;
  for (const auto& [bpp, name] : {std::pair{32, "mark.png"}, std::pair{8, "mark.gif"}}) {
    UseWatermark(HalfTransparent(bpp).get(), name);
    EXPECT_EQ(FreeImage_GetBPP(project.watermarks.watermarkA.get()), 32u) << name;
    const Bitmap out = StampBlack();
    EXPECT_TRUE(IsBright(PixelAt(out.get(), 5, 10))) << name;
    EXPECT_TRUE(IsDark(PixelAt(out.get(), 35, 10))) << name;
    EXPECT_TRUE(IsDark(PixelAt(out.get(), 100, 100))) << name;
  }
}

// Greyscale and fully opaque 32-bit watermarks both end up at 24 bits, and the whole 40 x 20 is
// stamped in the top-left corner.
TEST_F(Watermark, OpaqueWatermarksOfOtherDepthsAreStampedWhole) {
  project.settings.watermarkSize = 25;
  project.settings.watermarkPosition = 1;
  Bitmap grey(FreeImage_ConvertToGreyscale(SolidPicture(40, 20, kWhite).get()));
  Bitmap opaque32 = SolidPicture(40, 20, kWhite, 32);
  for (const auto& [picture, name] : {std::pair{grey.get(), "mark.gif"}, std::pair{opaque32.get(), "mark.png"}}) {
    UseWatermark(picture, name);
    EXPECT_EQ(FreeImage_GetBPP(project.watermarks.watermarkA.get()), 24u) << name;
    EXPECT_EQ(BrightBox(StampBlack().get()), (Box{0, 0, 40, 20})) << name;
  }
}

// A transparency of 128 over black gives about 128 in each channel at (80, 60), the middle of the
// 160 x 120 output.
TEST_F(Watermark, BlendsByTheTransparencyFactor) {
  project.settings.watermarkSize = 25;
  project.settings.watermarkTransparency = 128;
  UseWatermark(SolidPicture(40, 20, kWhite).get(), "mark.png");
  const Colour blended = PixelAt(StampBlack().get(), 80, 60);
  EXPECT_NEAR(blended.r, 128, 3);
}

// A 160 x 100 box is not the 160 x 120 box A was made for, so no stamp is applied and no bright
// pixel appears.
TEST_F(Watermark, IsUsedOnlyForTheBoxItWasMadeFor) {
  project.settings.watermarkSize = 25;
  UseWatermark(SolidPicture(40, 20, kWhite).get(), "mark.png");
  EXPECT_EQ(BrightBox(StampBlack(160, 100).get()), Box{});
}

// At 100% the stamp is 160 x 80; with offset 50 it would reach x = 210 on a 160-wide picture, so
// it is left out and reported while the picture is still written.
TEST_F(Watermark, ThatDoesNotFitIsReportedAndThePictureStillWritten) {
  project.settings.watermarkSize = 100;  // 160 x 80
  project.settings.watermarkPosition = 1;
  project.settings.watermarkOffsetX = 50;
  UseWatermark(SolidPicture(40, 20, kWhite).get(), "mark.png");
  const Bitmap out = StampBlack();
  ASSERT_TRUE(out);
  EXPECT_EQ(BrightBox(out.get()), Box{});
  ASSERT_EQ(Report().size(), 1u);
  EXPECT_NE(Report()[0].reason.find("watermark"), std::string::npos);
}

// The missing file is reported once by PrepareWatermark; later conversions write their pictures
// without adding entries.
TEST_F(Watermark, ThatIsMissingIsReportedOnceAndPicturesAreStillWritten) {
  project.settings.watermarkFile = dir / "missing.png";
  EXPECT_FALSE(project.PrepareWatermark());
  EXPECT_FALSE(project.watermarks.watermarkA);
  EXPECT_EQ(project.watermarks.watermarkBoxA, (CProject::Size{}));
  ASSERT_EQ(Report().size(), 1u);
  EXPECT_EQ(Report()[0].source, dir / "missing.png");
  EXPECT_TRUE(StampBlack());
  EXPECT_EQ(Report().size(), 1u);
}

// Without a watermark file, PrepareWatermark returns false but reports nothing.
TEST_F(Watermark, NoneIsLoadedWithoutAFile) {
  EXPECT_FALSE(project.PrepareWatermark());
  EXPECT_TRUE(project.report.Empty());
}

}  // namespace
