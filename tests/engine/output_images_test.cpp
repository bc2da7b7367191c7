// Output pictures: names, numbers, album folders, the records the page writers
// read, cancelling, failures, and the create page's list.
#include "engine/output_images.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/project_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine_fixture::AddAlbumItem;
using engine_fixture::AddImageItem;
using testing_support::TempDir;

using Files = std::vector<std::string>;

// A project set up for ProduceImages as the run leaves it after the create command.
struct Production {
  TempDir dir;
  testing_support::RecordingWindowActions window;
  CProject project;
  // Sets the job values the run reads from `settings`: storage folder "images", format index 0
  // (jpg, per ExtensionsAndNumbers) and quality 75.
  Production() {
    project.window = &window;
    project.settings.storageFolder = "images";
    project.settings.formatIndex = 0;
    project.settings.quality = 75;
    project.settings.projectPath = Out();
    // Only out/ is made here. The storage folder and album folders below it are left for
    // ProduceImages, which the nesting and failure tests rely on.
    fs::create_directory(Out());
  }
  // Builds a path only. Sources are named "src-" plus the given name in the temporary folder.
  std::string Source(const std::string& name) const { return dir / ("src-" + name); }
  // The trailing slash lets tests append relative names directly, as in Out() + "images/Urlaub".
  std::string Out() const { return dir / "out/"; }
};

TEST(OutputNames, ExtensionsAndNumbers) {
  const std::pair<std::int32_t, std::string_view> extensions[] = {
      {0, "jpg"}, {1, "png"}, {2, "bmp"}, {3, "tif"}, {4, "gif"}, {5, ""}, {-1, ""}};
  // Indexes 0 to 4 map to the five extensions. Out-of-range indexes, 5 and -1, give an empty
  // extension.
  for (const auto& [index, extension] : extensions) {
    EXPECT_EQ(engine::OutputExtension(index), extension) << index;
  }
  EXPECT_EQ(engine::ImageNumber(0), "00000");
  EXPECT_EQ(engine::ImageNumber(7), "00007");
  EXPECT_EQ(engine::ImageNumber(99999), "99999");
  // Numbers are padded to five digits. 100000 keeps all six rather than being cut.
  EXPECT_EQ(engine::ImageNumber(100000), "100000");
}

TEST(OutputNames, FileAndAddress) {
  struct Case {
    std::string storage, parentPath, prefix;
    std::int32_t number;
    std::string extension, filePath, address;
  };
  // The file path is built from the first argument "/o/images/" plus the album path, while the
  // address starts with the storage folder. In the third row "bilder" therefore appears only in
  // the address. The last row shows an empty extension leaving a trailing dot.
  const Case cases[] = {
      {"images", "/", "gvra", 7, "jpg", "/o/images/gvra00007.jpg", "images/gvra00007.jpg"},
      {"images", "/Urlaub", "gvrb", 7, "jpg", "/o/images/Urlaub/gvrb00007.jpg",
       "images/Urlaub/gvrb00007.jpg"},
      {"bilder", "/Urlaub/Tag 1", "x", 100000, "png", "/o/images/Urlaub/Tag 1/x100000.png",
       "bilder/Urlaub/Tag 1/x100000.png"},
      {"images", "/", "gvra", 0, "", "/o/images/gvra00000.", "images/gvra00000."},
  };
  for (const Case& c : cases) {
    const engine::OutputName name = engine::NameOutputFile(
        "/o/images/", c.storage, c.parentPath, engine::PictureFileName({}, c.number, c.prefix, c.extension, true));
    EXPECT_EQ(name.filePath, c.filePath);
    EXPECT_EQ(name.address, c.address);
  }
}

TEST(ProduceImages, NamesAcrossAlbums) {
  // Images are numbered across the whole project in list order, skipping the album. The two Urlaub
  // pictures take 3 and 4, and the album row keeps index 0 and no files.
  Production p;
  for (int i = 0; i < 3; ++i) AddImageItem(p.project, "/", p.Source(std::to_string(i) + ".jpg"));
  AddAlbumItem(p.project, "/", "Urlaub");
  AddImageItem(p.project, "/Urlaub", p.Source("3.jpg"));
  AddImageItem(p.project, "/Urlaub", p.Source("4.jpg"));

  EXPECT_TRUE(p.project.ProduceImages(p.Out(), 32, 24, "gvra", "A"));
  // The second call, for size B, appends its name to each image's `outputFiles`. Every image then
  // lists its A file before its B file.
  EXPECT_TRUE(p.project.ProduceImages(p.Out(), 64, 48, "gvrb", "B"));

  const Files expected[] = {
      {"images/gvra00000.jpg", "images/gvrb00000.jpg"},
      {"images/gvra00001.jpg", "images/gvrb00001.jpg"},
      {"images/gvra00002.jpg", "images/gvrb00002.jpg"},
      {},
      {"images/Urlaub/gvra00003.jpg", "images/Urlaub/gvrb00003.jpg"},
      {"images/Urlaub/gvra00004.jpg", "images/Urlaub/gvrb00004.jpg"},
  };
  const std::int32_t numbers[] = {0, 1, 2, 0, 3, 4};
  ASSERT_EQ(p.project.items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(p.project.items[i]->outputFiles, expected[i]) << i;
    EXPECT_EQ(p.project.items[i]->outputIndex, numbers[i]) << i;
  }
  EXPECT_TRUE(fs::is_directory(p.Out() + "images/Urlaub"));
}

// A batch conversion may keep the sources' names: the first size takes the
// name with the output's extension, further sizes their prefix before it, and
// names that meet in one folder are counted on.
TEST(ProduceImages, KeptNamesFollowTheSources) {
  // Keeping names with format index 1 (png) turns IMG_4103.jpg, .JPEG and .png into the same
  // IMG_4103.png. The second and third are counted on as " (2)" and " (3)".
  Production p;
  p.project.settings.keepNames = true;
  p.project.settings.formatIndex = 1;
  p.project.settings.widthA = 32, p.project.settings.widthB = 64;
  AddImageItem(p.project, "/", p.dir / "IMG_4103.jpg");
  AddImageItem(p.project, "/", p.dir / "IMG_4103.JPEG");
  AddImageItem(p.project, "/", p.dir / "IMG_4103.png");
  AddAlbumItem(p.project, "/", "Urlaub");
  AddImageItem(p.project, "/Urlaub", p.dir / "urlaub.IMG_4103.tif");
  // The output name follows the item's name, not the file on disk. The Urlaub picture becomes
  // IMG_4103.png, and in its own folder it meets no other name.
  p.project.items.back()->name = "IMG_4103.tif";

  // The first size takes the plain name even though its prefix is "gvra". The second puts "klein_"
  // before the name.
  EXPECT_TRUE(p.project.ProduceSizes(p.Out(), {{32, 24, "gvra", "A"}, {64, 48, "klein_", "B"}}));
  const Files expected[] = {
      {"images/IMG_4103.png", "images/klein_IMG_4103.png"},
      {"images/IMG_4103 (2).png", "images/klein_IMG_4103 (2).png"},
      {"images/IMG_4103 (3).png", "images/klein_IMG_4103 (3).png"},
      {},
      {"images/Urlaub/IMG_4103.png", "images/Urlaub/klein_IMG_4103.png"},
  };
  ASSERT_EQ(p.project.items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(p.project.items[i]->outputFiles, expected[i]) << i;
    for (const std::string& file : expected[i]) EXPECT_TRUE(fs::is_regular_file(p.Out() + file)) << file;
  }
  // Numbers are still counted when names are kept. The Urlaub picture is the fourth image, so its
  // index is 3.
  EXPECT_EQ(p.project.items[4]->outputIndex, 3);

  // Made one size at a time, B still carries its prefix: A has the plain name.
  EXPECT_TRUE(p.project.ProduceImages(p.Out(), 64, 48, "klein_", "B"));
  EXPECT_EQ(p.project.items[0]->outputFiles.back(), "images/klein_IMG_4103.png");
  // Without an A size, B is the first.
  p.project.settings.widthA = 0;
  EXPECT_TRUE(p.project.ProduceImages(p.Out(), 64, 48, "klein_", "B"));
  EXPECT_EQ(p.project.items[0]->outputFiles.back(), "images/IMG_4103.png");
  p.project.settings.widthA = 32;

  // The create page's list names them alike.
  p.project.imageSettings.keepNames = true;
  p.project.imageSettings.keepNamesEnabled = true;
  p.project.imageSettings.formatIndex = 1;
  p.project.imageSettings.widthA = 32, p.project.imageSettings.heightA = 24;
  p.project.imageSettings.widthB = 64, p.project.imageSettings.heightB = 48;
  p.project.imageSettings.prefixB = "klein_";
  std::vector<std::string> listed;
  for (const auto& row : p.project.RefreshOutputList()) listed.push_back(row.outputFile);
  // Four images times two sizes gives eight names; the album has none. The Urlaub picture lists as
  // IMG_4103.png again because the list shows the file name without its folder.
  EXPECT_EQ(listed, (Files{"IMG_4103.png", "klein_IMG_4103.png", "IMG_4103 (2).png", "klein_IMG_4103 (2).png",
                           "IMG_4103 (3).png", "klein_IMG_4103 (3).png", "IMG_4103.png", "klein_IMG_4103.png"}));
  // Other project types keep numbering, whatever the box says.
  p.project.imageSettings.keepNamesEnabled = false;
  // With the box disabled, numbering returns even though `keepNames` is still true.
  EXPECT_EQ(p.project.RefreshOutputList().at(0).outputFile, "gvra00000.png");
}

TEST(ProduceImages, AlbumsTakeNoNumberAndFoldersNest) {
  Production p;
  p.project.settings.storageFolder = "bilder";
  p.project.settings.formatIndex = 1;
  // The inner album comes first in the list: its folder is still made.
  AddAlbumItem(p.project, "/Urlaub", "Tag 1");
  AddImageItem(p.project, "/", p.Source("a.jpg"));
  AddAlbumItem(p.project, "/", "Urlaub");
  AddImageItem(p.project, "/Urlaub/Tag 1", p.Source("b.jpg"));

  p.project.ProduceImages(p.Out(), 32, 24, "p", "A");

  EXPECT_EQ(p.project.items[1]->outputFiles, Files{"bilder/p00000.png"});
  EXPECT_EQ(p.project.items[3]->outputFiles, Files{"bilder/Urlaub/Tag 1/p00001.png"});
  // The album rows take no number, so the picture in Tag 1 is the second image with index 1.
  EXPECT_EQ(p.project.items[3]->outputIndex, 1);
  EXPECT_TRUE(fs::is_directory(p.Out() + "bilder/Urlaub/Tag 1"));
  EXPECT_TRUE(p.project.items[0]->outputFiles.empty());
}

TEST(ProduceImages, ReportsEachImageItConverts) {
  Production p;
  AddImageItem(p.project, "/", p.Source("a.jpg"));
  AddAlbumItem(p.project, "/", "Urlaub");
  AddImageItem(p.project, "/Urlaub", p.Source("b.jpg"));

  p.project.ProduceImages(p.Out(), 32, 24, "gvrb", "B");

  // Only the two images report progress, not the album. Index counts from 1 against a count of 2,
  // and the stage is the last argument passed to ProduceImages.
  const auto reports = p.window.ProgressReports();
  ASSERT_EQ(reports.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(reports[i].task, Progress::Task::Images);
    EXPECT_EQ(reports[i].stage, "B");
    EXPECT_EQ(reports[i].index, i + 1);
    EXPECT_EQ(reports[i].count, 2);
  }
  EXPECT_EQ(reports[0].file, p.Source("a.jpg"));
  EXPECT_EQ(reports[1].file, p.Source("b.jpg"));
}

TEST(ProduceImages, CancelledStillRecordsEveryName) {
  Production p;
  AddImageItem(p.project, "/", p.Source("a.jpg"));
  AddImageItem(p.project, "/", p.Source("b.jpg"));
  // The cancel flag is set before the run starts.
  p.project.cancelRequested = true;

  // The call returns false, yet every name is still recorded. No progress is reported, no file is
  // written, and the report stays empty: a cancel is not a failure.
  EXPECT_FALSE(p.project.ProduceImages(p.Out(), 32, 24, "gvra", "A"));

  EXPECT_EQ(p.project.items[0]->outputFiles, Files{"images/gvra00000.jpg"});
  EXPECT_EQ(p.project.items[1]->outputFiles, Files{"images/gvra00001.jpg"});
  EXPECT_EQ(p.project.items[1]->outputIndex, 1);
  EXPECT_TRUE(p.window.ProgressReports().empty());
  EXPECT_FALSE(fs::exists(p.Out() + "images/gvra00000.jpg"));
  EXPECT_TRUE(p.project.report.Empty());
}

TEST(ProduceImages, UnreadableSourceIsReportedAndKeepsItsNumber) {
  Production p;
  AddImageItem(p.project, "/", p.Source("missing.jpg"), 64, 48, false);
  AddImageItem(p.project, "/", p.Source("b.jpg"));

  // A missing source makes the call return false but keeps its number, 00000. The next image still
  // gets 00001, so numbers do not shift.
  EXPECT_FALSE(p.project.ProduceImages(p.Out(), 32, 24, "gvra", "A"));

  EXPECT_EQ(p.project.items[0]->outputFiles, Files{"images/gvra00000.jpg"});
  EXPECT_EQ(p.project.items[1]->outputFiles, Files{"images/gvra00001.jpg"});
  bool reported = false;
  for (const ReportEntry& entry : p.project.report.Entries()) {
    if (entry.source == p.Source("missing.jpg")) {
      reported = true;
      // The report entry's target is the full path below the output folder, not the relative name
      // kept in `outputFiles`.
      EXPECT_EQ(entry.target, p.Out() + "images/gvra00000.jpg");
    }
  }
  EXPECT_TRUE(reported);
  EXPECT_FALSE(fs::exists(p.Out() + "images/gvra00000.jpg"));
}

TEST(ProduceImages, FolderThatCannotBeMadeIsReported) {
  Production p;
  // A regular file named "file" stands where the output folder would be, so no folder can be made
  // below it.
  testing_support::WriteBytes(p.dir / "file", "not a folder");
  AddAlbumItem(p.project, "/", "Urlaub");
  AddImageItem(p.project, "/Urlaub", p.Source("a.jpg"));

  // `projectPath` is set to match the folder passed to ProduceImages.
  p.project.settings.projectPath = p.dir / "file/";
  EXPECT_FALSE(p.project.ProduceImages(p.dir / "file/", 32, 24, "gvra", "A"));

  const auto entries = p.project.report.Entries();
  const auto names = [&](const std::string& target) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const ReportEntry& e) { return e.target == target; });
  };
  // Both the storage folder that could not be made and the picture that could not be written are
  // reported, each by its full path.
  EXPECT_TRUE(names(p.dir / "file/images/"));
  EXPECT_TRUE(names(p.dir / "file/images/Urlaub/gvra00000.jpg"));
  // The name is still recorded, as with a cancel or a missing source.
  EXPECT_EQ(p.project.items[1]->outputFiles, Files{"images/Urlaub/gvra00000.jpg"});
}

// The create page's list.

struct ListCase {
  std::int32_t widthA, heightA, widthB, heightB, widthC, heightC;
  std::string prefixA, prefixB, prefixC;
  std::int32_t formatIndex;
};

// Writes the case into `imageSettings` and rebuilds the list. RefreshOutputList also copies the
// values into `settings` (see TakesTheListedValuesIntoTheJob).
std::vector<CProject::OutputListRow> ListFor(CProject& project, const ListCase& c) {
  ImageSettingsValues& image = project.imageSettings;
  image.widthA = c.widthA, image.heightA = c.heightA;
  image.widthB = c.widthB, image.heightB = c.heightB;
  image.widthC = c.widthC, image.heightC = c.heightC;
  image.prefixA = c.prefixA, image.prefixB = c.prefixB, image.prefixC = c.prefixC;
  image.formatIndex = c.formatIndex;
  return project.RefreshOutputList();
}

// Uses FitToBox itself, so the test does not hard-code the fitted size. The text reads as "name
// (width*height)".
std::string Predicted(const std::string& formatName, int w, int h, int boxW, int boxH) {
  const CProject::Size size = CProject::FitToBox(w, h, boxW, boxH);
  return formatName + " (" + std::to_string(size.width) + "*" + std::to_string(size.height) + ")";
}

TEST(OutputList, RowsPerImageAndSize) {
  CProject project;
  AddImageItem(project, "/", "/src/a.jpg", 3000, 2000, false);
  AddAlbumItem(project, "/", "Urlaub");
  AddImageItem(project, "/Urlaub", "/src/b.jpg", 800, 600, false);

  // Size A is 160×120 and size B is 9999×9999, the original box, so the B rows name the format
  // without a size.
  const auto rows = ListFor(project, {160, 120, 9999, 9999, 0, 0, "", "", "", 0});

  // 800×600 fits 160×120 exactly at 4:3, giving "160*120". The 3000×2000 picture's size comes from
  // FitToBox, and the last column is the album path.
  const std::vector<CProject::OutputListRow> expected = {
      {"a.jpg", "JPEG Image Format (3000*2000)", "gvra00000.jpg",
       Predicted("JPEG Image Format", 3000, 2000, 160, 120), "/"},
      {"a.jpg", "JPEG Image Format (3000*2000)", "gvrb00000.jpg", "JPEG Image Format", "/"},
      {"b.jpg", "JPEG Image Format (800*600)", "gvra00001.jpg", "JPEG Image Format (160*120)",
       "/Urlaub"},
      {"b.jpg", "JPEG Image Format (800*600)", "gvrb00001.jpg", "JPEG Image Format", "/Urlaub"},
  };
  EXPECT_EQ(rows, expected);
}

TEST(OutputList, NamesFilesAsTheRunWritesThem) {
  CProject project;
  AddImageItem(project, "/", "/src/a.jpg", 800, 600, false);
  const struct {
    ListCase settings;
    std::vector<std::string> files;
    std::string format;
  } cases[] = {
      {{160, 120, 0, 0, 400, 300, "x", "x", "y", 1},
       {"gvra00000.png", "gvrc00000.png"},
       "Portable Network Graphics (160*120)"},
      {{160, 120, 400, 300, 0, 0, "X", "x", "", 4},
       {"X00000.gif", "x00000.gif"},
       "Graphics Interchange Format (160*120)"},
      // A size lists only when both its width and height are set.
      {{160, 0, 400, 300, 0, 0, "", "", "", 2}, {"gvrb00000.bmp"}, "Windows Bitmap (400*300)"},
      {{160, 120, 0, 0, 0, 0, "", "", "", 3},
       {"gvra00000.tif"},
       "Tagged Image File Format (160*120)"},
  };
  for (const auto& c : cases) {
    const auto rows = ListFor(project, c.settings);
    std::vector<std::string> files;
    for (const auto& row : rows) files.push_back(row.outputFile);
    EXPECT_EQ(files, c.files);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].outputFormat, c.format);
  }
}

// The list says "original" exactly where the run copies the file: both sides
// 9999, in any of the three sizes.
TEST(OutputList, OriginalOnlyForTheFullOriginalBox) {
  CProject project;
  AddImageItem(project, "/", "/src/a.jpg", 800, 600, false);
  const struct {
    ListCase settings;
    std::string format;
  } cases[] = {
      {{9999, 9999, 0, 0, 0, 0, "", "", "", 0}, "JPEG Image Format"},
      {{160, 120, 9999, 9999, 0, 0, "", "", "", 0}, "JPEG Image Format"},
      {{160, 120, 0, 0, 9999, 9999, "", "", "", 0}, "JPEG Image Format"},
      {{160, 120, 9999, 500, 0, 0, "", "", "", 0}, Predicted("JPEG Image Format", 800, 600, 9999, 500)},
      {{160, 120, 0, 0, 500, 9999, "", "", "", 0}, Predicted("JPEG Image Format", 800, 600, 500, 9999)},
  };
  for (const auto& c : cases) {
    const auto rows = ListFor(project, c.settings);
    ASSERT_FALSE(rows.empty());
    // The last row is the last size set, B or C. A box of 9999 by 500 is a fit like any other and
    // names its size.
    EXPECT_EQ(rows.back().outputFormat, c.format) << c.settings.widthB << " " << c.settings.widthC;
  }
}

TEST(OutputList, TakesTheListedValuesIntoTheJob) {
  CProject project;
  ListFor(project, {160, 120, 400, 300, 0, 0, "a", "a", "c", 2});
  // After listing, the job values hold what was listed. Entered prefixes "a" and "c" arrive as
  // "gvra" and "gvrc".
  EXPECT_EQ(project.settings.widthA, 160);
  EXPECT_EQ(project.settings.heightB, 300);
  EXPECT_EQ(project.settings.formatIndex, 2);
  EXPECT_EQ(project.settings.prefixA, "gvra");
  EXPECT_EQ(project.settings.prefixC, "gvrc");
}

TEST(OutputList, ColumnsInOrder) {
  const std::pair<std::string_view, int> expected[] = {{"Input-File", 200},
                                                       {"Input-Format", 200},
                                                       {"Output-File", 100},
                                                       {"Output-Format", 200},
                                                       {"Folder", 200},
                                                       {"Status", 100}};
  // Titles and widths are compared in order for all six columns.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(engine::kOutputListColumns[i].title, expected[i].first);
    EXPECT_EQ(engine::kOutputListColumns[i].width, expected[i].second);
  }
}

}  // namespace
