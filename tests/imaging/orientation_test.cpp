// Photographs whose EXIF orientation says how to show them: the import presets
// the marks so that the picture comes out upright, with the tag written by
// exiftool rather than by us.
#include <gtest/gtest.h>

#include "imaging/orientation.h"
#include "imaging/thumbnail.h"
#include "tests/engine/picture_checks.h"

namespace {

using namespace picture_checks;
using testing_support::RunCommand;
using testing_support::ShellQuote;

// IsRed accepts a range around this colour because the photo is stored as a JPEG at quality 95.
constexpr Colour kRed{230, 20, 20};
constexpr Colour kWhite{255, 255, 255};

// Which stored corner a viewer shows top left for each orientation.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

struct OrientationCase {
  int orientation;
  Corner storedCorner;  // where the red corner must be in the stored pixels
  ItemMarks marks;
  bool turnsSides;  // shown with width and height exchanged
};

// Each orientation stores the red square where that viewer transform moves it to the top left. For
// example, orientation 3 shows the picture turned by 180 degrees, so the square is stored bottom
// right and the mark is a 180 rotation. Orientations 5 to 8 exchange width and height.
const OrientationCase kCases[] = {
    {1, Corner::TopLeft, {0, false, false}, false},
    {2, Corner::TopRight, {0, true, false}, false},
    {3, Corner::BottomRight, {180, false, false}, false},
    {4, Corner::BottomLeft, {0, false, true}, false},
    {5, Corner::TopLeft, {90, true, false}, true},
    {6, Corner::BottomLeft, {270, false, false}, true},
    {7, Corner::BottomRight, {270, true, false}, true},
    {8, Corner::TopRight, {90, false, false}, true},
};

// The stored picture is landscape, so a case that turns sides must come out portrait. This is
// checked below as width > height against turnsSides.
constexpr int kStoredWidth = 96;
constexpr int kStoredHeight = 48;
constexpr int kCornerSize = 16;

// A white landscape picture with one red square in `corner`, tagged by exiftool.
void WriteTaggedPhoto(const std::string& path, Corner corner, int orientation) {
  // The loop mirrors x or y from the far edge, so one 16 x 16 square fills the chosen corner.
  Bitmap picture = SolidPicture(kStoredWidth, kStoredHeight, kWhite);
  const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
  const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
  for (int y = 0; y < kCornerSize; ++y) {
    for (int x = 0; x < kCornerSize; ++x) {
      SetPixel(picture.get(), right ? kStoredWidth - 1 - x : x, bottom ? kStoredHeight - 1 - y : y, kRed);
    }
  }
  Save(picture.get(), path, 95);
  int status = -1;
  // With -n, exiftool writes the number as given instead of looking up a name. -overwrite_original
  // leaves no backup copy beside the file. The status is checked so that a failed tag write stops
  // the case.
  const std::string output = RunCommand("exiftool -q -overwrite_original -n -Orientation=" +
                                            std::to_string(orientation) + " " + ShellQuote(path),
                                        &status);
  ASSERT_EQ(status, 0) << output;
}

bool IsRed(Colour c) { return c.r > 180 && c.g < 90 && c.b < 90; }

// PipelineProject supplies the project, dir and ReportText used in these tests.
class Orientation : public ::testing::Test, public PipelineProject {};

TEST_F(Orientation, EveryOrientationComesOutWithTheRedCornerTopLeft) {
  for (const OrientationCase& c : kCases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    const std::string source = dir / ("photo" + std::to_string(c.orientation) + ".jpg");
    WriteTaggedPhoto(source, c.storedCorner, c.orientation);
    // The list is cleared so that items.back() is the item just added for this orientation.
    project.items.clear();
    // 80 x 48 is the thumbnail box; the thumbnail check below fits the picture into the same box
    // with FitThumbnail.
    ASSERT_TRUE(project.AddImage(source, "photo.jpg", 80, 48, "/"));
    const CProjectItem& item = *project.items.back();
    // The extra parentheses keep the braces' commas from splitting the macro arguments.
    EXPECT_EQ((ItemMarks{item.rotation, item.flipHorizontal, item.flipVertical}), c.marks);

    const std::string output = dir / ("out" + std::to_string(c.orientation) + ".png");
    project.settings.formatIndex = 1;
    // The marks read from the item are passed in, so the output shows whether they undo the stored
    // orientation.
    ASSERT_TRUE(project.ProcessImage(item.rotation, item.flipHorizontal, item.flipVertical, source, 192,
                                     192, output, ""))
        << ReportText();
    const Bitmap out = Load(output);
    ASSERT_TRUE(out);
    const int width = static_cast<int>(FreeImage_GetWidth(out.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(out.get()));
    EXPECT_EQ(width > height, !c.turnsSides);
    // Samples sit four pixels in from each corner. Only the top left one may be red.
    EXPECT_TRUE(IsRed(PixelAt(out.get(), 4, 4)));
    EXPECT_FALSE(IsRed(PixelAt(out.get(), width - 5, 4)));
    EXPECT_FALSE(IsRed(PixelAt(out.get(), 4, height - 5)));
    EXPECT_FALSE(IsRed(PixelAt(out.get(), width - 5, height - 5)));

    // The list thumbnail is upright too: red at the top left of the picture inside the box.
    const ThumbnailPlacement place = FitThumbnail(c.turnsSides ? kStoredHeight : kStoredWidth,
                                                  c.turnsSides ? kStoredWidth : kStoredHeight, 80, 48);
    ASSERT_TRUE(item.thumbnail);
    // The offsets of +1 and -2 keep the samples inside the picture rather than on the box's empty
    // margin.
    EXPECT_TRUE(IsRed(PixelAt(item.thumbnail.get(), place.x + 1, place.y + 1)));
    EXPECT_FALSE(IsRed(PixelAt(item.thumbnail.get(), place.x + place.width - 2, place.y + place.height - 2)));
  }
}

TEST_F(Orientation, SwitchedOffTheStoredPixelsAreKept) {
  const std::string source = dir / "photo.jpg";
  WriteTaggedPhoto(source, Corner::BottomLeft, 6);
  // With autoOrient off, the orientation tag 6 must leave all marks at their defaults.
  project.autoOrient = false;
  ASSERT_TRUE(project.AddImage(source, "photo.jpg", 80, 48, "/"));
  const CProjectItem& item = *project.items.back();
  EXPECT_EQ((ItemMarks{item.rotation, item.flipHorizontal, item.flipVertical}), ItemMarks{});
}

TEST_F(Orientation, ValuesOutsideTheRangeLeaveTheMarksAlone) {
  // Orientation values run from 1 to 8; 0, 9 and 255 lie outside that range. Both AddImage and
  // MarksForOrientation must give the default marks for them.
  for (const int value : {0, 9, 255}) {
    const std::string source = dir / ("odd" + std::to_string(value) + ".jpg");
    WriteTaggedPhoto(source, Corner::TopLeft, value);
    project.items.clear();
    ASSERT_TRUE(project.AddImage(source, "odd.jpg", 80, 48, "/")) << value;
    const CProjectItem& item = *project.items.back();
    EXPECT_EQ((ItemMarks{item.rotation, item.flipHorizontal, item.flipVertical}), ItemMarks{}) << value;
    EXPECT_EQ(MarksForOrientation(value), ItemMarks{}) << value;
  }
}

}  // namespace
