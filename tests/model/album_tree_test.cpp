// The album tree: paths, subtree deletion and renaming by prefix, name
// cleaning, moves, marks and the thumbnail's fitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/project.h"
#include "imaging/thumbnail.h"
#include "support/test_support.h"

using testing_support::TempDir;
using testing_support::WritePicture;

namespace {

// Builds an image entry directly, with no file, so the tree operations can be tested without
// decoding. isAlbum keeps its default, which Listing shows as false. The returned reference stays
// valid as more items are pushed, because items holds unique_ptrs and growing the vector moves
// only the pointers.
CProjectItem& AddImageItem(CProject& project, const std::string& parentPath, const std::string& name) {
  auto item = std::make_unique<CProjectItem>();
  item->name = name;
  item->parentPath = parentPath;
  project.items.push_back(std::move(item));
  return *project.items.back();
}

// Each item as "parent|name", albums marked with a trailing "/".
std::vector<std::string> Listing(const CProject& project) {
  std::vector<std::string> listing;
  for (const auto& item : project.items) {
    listing.push_back(item->parentPath + "|" + item->name + (item->isAlbum ? "/" : ""));
  }
  return listing;
}

using Lines = std::vector<std::string>;

}  // namespace

// At the root, "/" and the name join without a doubled slash. AlbumPaths lists the root "/" first,
// then each album's path. A new album starts with no caption and no thumbnail.
TEST(AlbumTree, AlbumPathsJoinParentAndName) {
  CProject project;
  CProjectItem& holiday = project.AddAlbum("/", "Urlaub");
  CProjectItem& day = project.AddAlbum("/Urlaub", "Tag 1");
  EXPECT_EQ(CProject::AlbumPathOf(holiday), "/Urlaub");
  EXPECT_EQ(CProject::AlbumPathOf(day), "/Urlaub/Tag 1");
  EXPECT_EQ(project.AlbumPaths(), (Lines{"/", "/Urlaub", "/Urlaub/Tag 1"}));
  EXPECT_TRUE(day.caption.empty());
  EXPECT_FALSE(day.thumbnail);
}

// Going up undoes going down, for names with blanks, dots and umlauts too; the
// top goes nowhere.
TEST(AlbumTree, TheParentOfAChildAlbumIsWhereItWasMade) {
  const struct {
    std::string parent, name;
  } cases[] = {{"/", "Urlaub"}, {"/Urlaub", "Tag 1"}, {"/Urlaub/Tag 1", "Süd. Strand"}, {"/a/b/c", ".."}};
  // ".." is kept as an ordinary name: its child path must lead back to "/a/b/c", so neither
  // function resolves it as a step up.
  for (const auto& c : cases) {
    const std::string child = CProject::ChildAlbumPath(c.parent, c.name);
    EXPECT_EQ(CProject::ParentAlbumPath(child), c.parent) << child;
  }
  EXPECT_EQ(CProject::ParentAlbumPath("/"), "/");
}

// Children of "/Urlaub" are matched on parentPath exactly and with case, so "/urlaub" and the
// deeper "/Urlaub/Tag 1" are left out. The rest keep their order in items. A path with no entries
// counts as an empty album.
TEST(AlbumTree, ChildrenAreMatchedExactlyAndKeepListOrder) {
  CProject project;
  AddImageItem(project, "/Urlaub", "b.jpg");
  project.AddAlbum("/Urlaub", "Tag 1");
  AddImageItem(project, "/urlaub", "case.jpg");
  AddImageItem(project, "/Urlaub/Tag 1", "deeper.jpg");
  AddImageItem(project, "/Urlaub", "a.jpg");
  std::vector<std::string> names;
  for (const CProjectItem* child : project.Children("/Urlaub")) names.push_back(child->name);
  EXPECT_EQ(names, (Lines{"b.jpg", "Tag 1", "a.jpg"}));
  EXPECT_FALSE(project.IsAlbumEmpty("/Urlaub/Tag 1"));
  EXPECT_TRUE(project.IsAlbumEmpty("/Urlaub/Tag 2"));
}

// "/Foto" is a prefix of "/Fotos", so the subtree must be matched on whole path steps. Deleting
// Foto takes its album "Tag 1" and both pictures. Fotos, "/Fotos/Tag 1" (pictures with no album
// entry) and the root picture stay.
TEST(AlbumTree, DeletingFotoKeepsFotos) {
  CProject project;
  CProjectItem& foto = project.AddAlbum("/", "Foto");
  project.AddAlbum("/Foto", "Tag 1");
  AddImageItem(project, "/Foto", "1.jpg");
  AddImageItem(project, "/Foto/Tag 1", "2.jpg");
  project.AddAlbum("/", "Fotos");
  AddImageItem(project, "/Fotos", "3.jpg");
  AddImageItem(project, "/Fotos/Tag 1", "4.jpg");
  AddImageItem(project, "/", "5.jpg");
  project.DeleteAlbum(&foto);
  EXPECT_EQ(Listing(project), (Lines{"/|Fotos/", "/Fotos|3.jpg", "/Fotos/Tag 1|4.jpg", "/|5.jpg"}));
}

// The five children of the deleted album stand next to each other in items. All of them must go,
// and the neighbours before and after keep their order.
TEST(AlbumTree, DeletingRemovesConsecutiveImagesAndKeepsOrder) {
  CProject project;
  AddImageItem(project, "/", "before.jpg");
  CProjectItem& album = project.AddAlbum("/", "Fünf");
  for (int i = 1; i <= 5; ++i) AddImageItem(project, "/Fünf", std::to_string(i) + ".jpg");
  AddImageItem(project, "/", "after.jpg");
  project.DeleteAlbum(&album);
  EXPECT_EQ(Listing(project), (Lines{"/|before.jpg", "/|after.jpg"}));
}

// Each call names an item of the wrong kind, an album not in the list, or null, and must leave the
// list untouched. Only the final RemoveImage of a real image changes it.
TEST(AlbumTree, DeleteAndRemoveIgnoreTheWrongKindOfItem) {
  CProject project;
  CProjectItem& album = project.AddAlbum("/", "A");
  CProjectItem& image = AddImageItem(project, "/A", "x.jpg");
  project.DeleteAlbum(&image);
  project.RemoveImage(&album);
  project.RenameAlbum(&image, "B");
  CProjectItem stranger;
  stranger.isAlbum = true;
  project.DeleteAlbum(&stranger);
  project.DeleteAlbum(nullptr);
  EXPECT_EQ(Listing(project), (Lines{"/|A/", "/A|x.jpg"}));
  project.RemoveImage(&image);
  EXPECT_EQ(Listing(project), (Lines{"/|A/"}));
}

// Renaming "/A" to "/B" rewrites only the leading "/A" of each descendant's path, so "/A/A"
// becomes "/B/A", not "/B/B". "/AB" shares the letters but not a whole step, so it stays.
TEST(AlbumTree, RenameMovesTheSubtreeByLeadingPathOnly) {
  CProject project;
  CProjectItem& a = project.AddAlbum("/", "A");
  project.AddAlbum("/A", "A");
  AddImageItem(project, "/A/A", "deep.jpg");
  AddImageItem(project, "/A", "top.jpg");
  project.AddAlbum("/", "AB");
  AddImageItem(project, "/AB", "other.jpg");
  project.RenameAlbum(&a, "B");
  EXPECT_EQ(Listing(project),
            (Lines{"/|B/", "/B|A/", "/B/A|deep.jpg", "/B|top.jpg", "/|AB/", "/AB|other.jpg"}));
}

// The typed name is cleaned first, " Tag/Eins " to "TagEins". "/Urlaub/Tag 10" is not taken for a
// child of "/Urlaub/Tag 1".
TEST(AlbumTree, RenameOfANestedAlbum) {
  CProject project;
  project.AddAlbum("/", "Urlaub");
  CProjectItem& day = project.AddAlbum("/Urlaub", "Tag 1");
  AddImageItem(project, "/Urlaub/Tag 1", "a.jpg");
  AddImageItem(project, "/Urlaub/Tag 10", "b.jpg");
  project.RenameAlbum(&day, " Tag/Eins ");
  EXPECT_EQ(Listing(project),
            (Lines{"/|Urlaub/", "/Urlaub|TagEins/", "/Urlaub/TagEins|a.jpg", "/Urlaub/Tag 10|b.jpg"}));
}

// The new name cleans down to "", which is refused, so the album and its picture keep the old
// path.
TEST(AlbumTree, RenameToANameThatCleansAwayChangesNothing) {
  CProject project;
  CProjectItem& album = project.AddAlbum("/", "A");
  AddImageItem(project, "/A", "x.jpg");
  project.RenameAlbum(&album, "  ?* *");
  EXPECT_EQ(Listing(project), (Lines{"/|A/", "/A|x.jpg"}));
}

TEST(AlbumTree, CleanAlbumName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" a/b:c ", "abc"},
      {"  ?* *", ""},
      {"", ""},
      {"Urlaub \"2005\"", "Urlaub 2005"},
      {"a\\b<c>d|e'f", "abcdef"},
      {"\t Tag 1 \n", "Tag 1"},
      {"Straße am Meer", "Straße am Meer"},
      {"x * y", "x  y"},
      {" .. ", ""},  // would lead out of the images folder
      {".", ""},
      {"...", "..."},
  };
  for (const auto& [typed, stored] : cases) EXPECT_EQ(CProject::CleanAlbumName(typed), stored) << typed;
}

// A second album of the same name under the same parent is accepted. Both get one path, so a
// picture filed there is a child of each.
TEST(AlbumTree, AlbumsOfTheSameNameShareTheirChildren) {
  CProject project;
  CProjectItem& first = project.AddAlbum("/", "X");
  CProjectItem& second = project.AddAlbum("/", "X");
  AddImageItem(project, "/X", "a.jpg");
  EXPECT_EQ(CProject::AlbumPathOf(first), CProject::AlbumPathOf(second));
  EXPECT_EQ(project.Children(CProject::AlbumPathOf(second)).size(), 1u);
}

// Of two same-named entries only the first is removed. The picture in "/X" stays, because only the
// entry goes, not its subtree. An unknown name removes nothing.
TEST(AlbumTree, RemoveAlbumEntryTakesTheFirstMatchOnly) {
  CProject project;
  project.AddAlbum("/", "X").caption = "first";
  project.AddAlbum("/", "X").caption = "second";
  AddImageItem(project, "/X", "stays.jpg");
  project.RemoveAlbumEntry("/", "X");
  ASSERT_EQ(project.items.size(), 2u);
  EXPECT_EQ(project.items[0]->caption, "second");
  EXPECT_EQ(project.items[1]->name, "stays.jpg");
  project.RemoveAlbumEntry("/", "Y");
  EXPECT_EQ(project.items.size(), 2u);
}

// Swapping position 0 with position 2 leaves b and d in place. An item not in the list, or null,
// gives false and no change. Swapping an item with itself gives true.
TEST(AlbumTree, SwapExchangesTwoPositionsOnly) {
  CProject project;
  CProjectItem& a = AddImageItem(project, "/", "a");
  AddImageItem(project, "/", "b");
  CProjectItem& album = project.AddAlbum("/", "c");
  AddImageItem(project, "/", "d");
  EXPECT_TRUE(project.SwapItems(&a, &album));
  EXPECT_EQ(Listing(project), (Lines{"/|c/", "/|b", "/|a", "/|d"}));
  CProjectItem stranger;
  EXPECT_FALSE(project.SwapItems(&a, &stranger));
  EXPECT_FALSE(project.SwapItems(nullptr, &a));
  EXPECT_TRUE(project.SwapItems(&a, &a));
  EXPECT_EQ(Listing(project), (Lines{"/|c/", "/|b", "/|a", "/|d"}));
}

// SetCaption strips blanks, tabs and newlines at both ends. ClearItems drops every entry, albums
// included.
TEST(AlbumTree, SetCaptionTrimsAndClearEmpties) {
  CProject project;
  CProjectItem& album = project.AddAlbum("/", "A");
  CProject::SetCaption(&album, "  Am Strand\t\n");
  EXPECT_EQ(album.caption, "Am Strand");
  project.ClearItems();
  EXPECT_TRUE(project.items.empty());
}

TEST(AlbumTree, RotationsComeRoundAndAlbumsKeepNoMarks) {
  CProject project;
  CProjectItem& image = AddImageItem(project, "/", "missing.jpg");
  // RotateLeft adds 90 and RotateRight subtracts 90, both modulo 360: four lefts return to 0, and
  // a right from 0 gives 270. The two flips toggle independently.
  for (int i = 0; i < 4; ++i) project.RotateLeft(&image);
  EXPECT_EQ(image.rotation, 0);
  project.RotateLeft(&image);
  EXPECT_EQ(image.rotation, 90);
  project.RotateRight(&image);
  EXPECT_EQ(image.rotation, 0);
  project.RotateRight(&image);
  EXPECT_EQ(image.rotation, 270);
  project.ToggleFlipHorizontal(&image);
  project.ToggleFlipVertical(&image);
  EXPECT_TRUE(image.flipHorizontal);
  EXPECT_TRUE(image.flipVertical);
  EXPECT_FALSE(image.thumbnail);  // the file is gone: no thumbnail

  // On an album, turns and flips are ignored.
  CProjectItem& album = project.AddAlbum("/", "A");
  project.RotateLeft(&album);
  project.ToggleFlipHorizontal(&album);
  EXPECT_EQ(album.rotation, 0);
  EXPECT_FALSE(album.flipHorizontal);
}

// The placement is x, y, width, height of the picture centred in the 80 x 48 box, scaled by the
// smaller ratio. 1200 x 1600 scales by 48/1600 = 0.03 to 36 x 48 at x = (80 - 36) / 2 = 22. 1600 x
// 500 scales by 80/1600 = 0.05 to 80 x 25 at y = 23 / 2 = 11. 40 x 30 grows by 1.6 to 64 x 48. A
// side that scales below one pixel stays 1.
TEST(Thumbnail, FittingInSinglePrecision) {
  struct Case {
    int width, height;
    ThumbnailPlacement expected;
  };
  const std::vector<Case> cases = {
      {1200, 1600, {22, 0, 36, 48}}, {1600, 1200, {8, 0, 64, 48}}, {1600, 960, {0, 0, 80, 48}},
      {1600, 500, {0, 11, 80, 25}},  {960, 960, {16, 0, 48, 48}},  {40, 30, {8, 0, 64, 48}},
      {1, 1000, {39, 0, 1, 48}},     {1000, 1, {0, 23, 80, 1}},
      // Heights past what an int holds once scaled to the box width.
      {1, 30000000, {39, 0, 1, 48}}, {3, 1 << 28, {39, 0, 1, 48}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitThumbnail(c.width, c.height, 80, 48), c.expected) << c.width << " x " << c.height;
  }
  // A zero picture side or a zero box side gives the all-zero placement.
  EXPECT_EQ(FitThumbnail(0, 100, 80, 48), ThumbnailPlacement{});
  EXPECT_EQ(FitThumbnail(100, 100, 0, 48), ThumbnailPlacement{});
}

namespace {

// Alpha of the thumbnail pixel at x, y counted from the top.
int AlphaAt(FIBITMAP* thumbnail, int x, int y) {
  // FreeImage stores scan lines bottom-up, so line height - 1 - y is row y counted from the top.
  // Each 32-bit pixel takes four bytes, indexed by FreeImage's channel constants.
  const BYTE* line = FreeImage_GetScanLine(thumbnail, FreeImage_GetHeight(thumbnail) - 1 - y);
  return line[x * 4 + FI_RGBA_ALPHA];
}

bool IsRedAt(FIBITMAP* thumbnail, int x, int y) {
  const BYTE* line = FreeImage_GetScanLine(thumbnail, FreeImage_GetHeight(thumbnail) - 1 - y);
  const BYTE* pixel = line + x * 4;
  // The bounds are loose so that colours softened by the scaling still count as red.
  return pixel[FI_RGBA_RED] > 200 && pixel[FI_RGBA_GREEN] < 60 && pixel[FI_RGBA_BLUE] < 60;
}

}  // namespace

// The 1200 x 1600 picture covers columns 22 to 57 of the 80 x 48 box. Alpha is 255 there and 0
// elsewhere, checked on both the top and the bottom row.
TEST(Thumbnail, PortraitIsCentredOnAZeroedBox) {
  TempDir dir;
  const std::string path = dir / "portrait.jpg";
  WritePicture(path, 1200, 1600);
  Bitmap thumbnail = CProject::BuildThumbnail(path, 0, false, false);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(FreeImage_GetWidth(thumbnail.get()), 80u);
  EXPECT_EQ(FreeImage_GetHeight(thumbnail.get()), 48u);
  EXPECT_EQ(FreeImage_GetBPP(thumbnail.get()), 32u);
  for (int x = 0; x < 80; ++x) {
    const bool inside = x >= 22 && x < 22 + 36;
    EXPECT_EQ(AlphaAt(thumbnail.get(), x, 0), inside ? 255 : 0) << x;
    EXPECT_EQ(AlphaAt(thumbnail.get(), x, 47), inside ? 255 : 0) << x;
  }
}

TEST(Thumbnail, WideImageIsPlacedFromTheTop) {
  TempDir dir;
  const std::string path = dir / "wide.png";
  WritePicture(path, 1600, 500);
  Bitmap thumbnail = CProject::BuildThumbnail(path, 0, false, false);
  ASSERT_TRUE(thumbnail);
  // Column 40 crosses the 80 x 25 picture placed at y = 11, so rows 11 to 35 are opaque and all
  // others transparent.
  for (int y = 0; y < 48; ++y) EXPECT_EQ(AlphaAt(thumbnail.get(), 40, y), y >= 11 && y < 36 ? 255 : 0) << y;
}

TEST(Thumbnail, MarksTurnAndMirrorThePicture) {
  TempDir dir;
  const std::string path = dir / "square.bmp";
  // The expected corners show that 90 turns counter-clockwise (top-left to bottom-left) and 270
  // clockwise. The last case, a mirror plus a quarter turn, lands back at the top left only if the
  // mirror is applied before the turn.
  WritePicture(path, 960, 960);  // red marker in the top-left quarter
  // The 48 x 48 picture sits at x = 16; sample the middle of each corner's quarter.
  const int left = 16 + 6, right = 16 + 41, top = 6, bottom = 41;
  struct Case {
    int rotation;
    bool flipHorizontal, flipVertical;
    int x, y;
  };
  const std::vector<Case> cases = {
      {0, false, false, left, top},     {0, true, false, right, top},       {0, false, true, left, bottom},
      {90, false, false, left, bottom}, {180, false, false, right, bottom}, {270, false, false, right, top},
      {90, true, false, left, top},
  };
  for (const Case& c : cases) {
    Bitmap thumbnail = CProject::BuildThumbnail(path, c.rotation, c.flipHorizontal, c.flipVertical);
    ASSERT_TRUE(thumbnail);
    int redCorners = 0;
    for (int x : {left, right})
      for (int y : {top, bottom}) redCorners += IsRedAt(thumbnail.get(), x, y);
    // Exactly one of the four sampled corners must be red, so a marker copied to a second corner,
    // or lost, also fails.
    EXPECT_EQ(redCorners, 1) << c.rotation << c.flipHorizontal << c.flipVertical;
    EXPECT_TRUE(IsRedAt(thumbnail.get(), c.x, c.y)) << c.rotation << c.flipHorizontal << c.flipVertical;
  }
}

TEST(Thumbnail, RotatingRebuildsWithTheNewShape) {
  TempDir dir;
  const std::string path = dir / "landscape.jpg";
  WritePicture(path, 1600, 960);
  CProject project;
  CProjectItem& image = AddImageItem(project, "/", "landscape.jpg");
  image.filePath = path;
  // Turned left, 1600 x 960 becomes 960 x 1600. 960 x 0.03 = 28.8 is cut to 28, which puts the
  // picture's edges between columns 25 and 26 and between 53 and 54. RemakeListThumbnails must use
  // the new rotation.
  project.RotateLeft(&image);
  project.RemakeListThumbnails({&image});
  ASSERT_TRUE(image.thumbnail);
  // 960 x 1600 fits as 28 x 48 at x = 26.
  EXPECT_EQ(AlphaAt(image.thumbnail.get(), 25, 10), 0);
  EXPECT_EQ(AlphaAt(image.thumbnail.get(), 26, 10), 255);
  EXPECT_EQ(AlphaAt(image.thumbnail.get(), 53, 10), 255);
  EXPECT_EQ(AlphaAt(image.thumbnail.get(), 54, 10), 0);
}

TEST(Thumbnail, UnrecognisedOrMissingFilesGiveNone) {
  TempDir dir;
  testing_support::WriteBytes(dir / "notes.txt", "hello");
  // A file FreeImage does not recognise and a missing path both give an empty Bitmap.
  EXPECT_FALSE(CProject::BuildThumbnail(dir / "notes.txt", 0, false, false));
  EXPECT_FALSE(CProject::BuildThumbnail(dir / "missing.jpg", 0, false, false));
}
