// Image import: adding files, walking folders into albums, the type filters,
// cancelling, the worker, and files that cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "model/import_filters.h"
#include "model/project.h"
#include "imaging/source_image.h"
#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::RecordingWindowActions;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WritePicture;

namespace {

using Lines = std::vector<std::string>;

// create_directories also makes every missing parent, so one call builds "Urlaub/Strand".
void MakeFolder(const std::string& path) { std::filesystem::create_directories(path); }

// Each item as "parent|name", albums marked with a trailing "/".
Lines Listing(const CProject& project) {
  Lines listing;
  for (const auto& item : project.items) {
    listing.push_back(item->parentPath + "|" + item->name + (item->isAlbum ? "/" : ""));
  }
  return listing;
}

// Each skipped file's name and the start of the reason.
std::string ReportText(const CProject& project) {
  std::string text;
  for (const ReportEntry& entry : project.importReport.Entries()) {
    // Only the file name is kept, so tests can search for "name: reason" without the temporary
    // folder's path.
    text += std::filesystem::path(entry.source).filename().string() + ": " + entry.reason + "\n";
  }
  return text;
}

// Sets the project's cancel flag when the import reports file number `at`.
class CancellingWindow : public RecordingWindowActions {
 public:
  CancellingWindow(CProject& project, int at) : project_(project), at_(at) {}
  void ReportProgress(const Progress& progress) override {
    RecordingWindowActions::ReportProgress(progress);
    // Progress indexes count from 1. The file reported at `at` is still added; as the cancel tests
    // expect, the stop takes effect before the next file.
    if (progress.index == at_) project_.cancelRequested = true;
  }

 private:
  CProject& project_;
  int at_;
};

std::string SmallJpeg() {
  // Built once per test process by the static initialiser. The temporary folder is deleted when
  // the lambda returns, after its bytes have been read. Each caller gets its own copy to change.
  static const std::string bytes = [] {
    TempDir dir;
    WritePicture(dir / "small.jpg", 64, 48);
    return ReadBytes(dir / "small.jpg");
  }();
  return bytes;
}

void PutBigEndian16(std::string& bytes, std::size_t at, int value) {
  // Writes the high byte first, as JPEG headers store 16-bit numbers.
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
  // Writes `count` bytes, lowest first, as BMP and GIF headers store numbers.
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A real JPEG whose frame header claims another size.
std::string JpegDeclaring(int width, int height) {
  std::string bytes = SmallJpeg();
  std::size_t at = 2;
  // Walks the marker segments after the two-byte start-of-image marker. Each segment is FF, a
  // marker byte and a big-endian length that counts itself, so the next one starts 2 + length
  // further on. Markers C0 to C2 are the baseline, extended and progressive frame headers. In
  // them, one precision byte follows the length, so the height is at at + 5 and the width at at +
  // 7. The loop bound keeps at + 8 inside the string.
  while (at + 9 < bytes.size()) {
    const auto marker = static_cast<unsigned char>(bytes[at + 1]);
    const int length =
        (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    if (marker >= 0xC0 && marker <= 0xC2) {
      PutBigEndian16(bytes, at + 5, height);
      PutBigEndian16(bytes, at + 7, width);
      return bytes;
    }
    at += 2 + static_cast<std::size_t>(length);
  }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    // This is bitwise CRC-32 with the reflected polynomial PNG uses. 0u - (crc & 1u) is all ones
    // when the low bit is set and zero otherwise, so the polynomial is XORed in only then.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string PngDeclaring(int width, int height) {
  TempDir dir;
  WritePicture(dir / "small.png", 64, 48);
  std::string bytes = ReadBytes(dir / "small.png");
  // After the 8-byte signature come the IHDR length at 8 and its type at 12, then the big-endian
  // width at 16 and height at 20.
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
    bytes[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
  }
  // The chunk CRC covers the 4 type bytes and 13 data bytes, 17 bytes from offset 12, and is
  // stored at 29. Recomputing it keeps the file valid apart from the size it declares.
  const std::uint32_t crc = Crc32(std::string_view(bytes).substr(12, 17));
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  return bytes;
}

std::string BmpDeclaring(int width, int height) {
  TempDir dir;
  WritePicture(dir / "small.bmp", 64, 48);
  std::string bytes = ReadBytes(dir / "small.bmp");
  // The 14-byte file header and the info header's 4-byte size come first, so width is at 18 and
  // height at 22, both 32-bit little-endian.
  PutLittleEndian(bytes, 18, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(bytes, 22, static_cast<std::uint32_t>(height), 4);
  return bytes;
}

// A two-colour GIF whose logical screen and image have the given sizes.
std::string GifDeclaring(int screenWidth, int screenHeight, int imageWidth, int imageHeight) {
  std::string bytes = "GIF89a";
  // These seven bytes are the logical screen descriptor: width at 6, height at 8, packed flags at
  // 10, and background index and aspect ratio left 0.
  bytes += std::string(7, '\0');
  PutLittleEndian(bytes, 6, static_cast<std::uint32_t>(screenWidth), 2);
  PutLittleEndian(bytes, 8, static_cast<std::uint32_t>(screenHeight), 2);
  // 0x80 sets the global table flag with size bits 0, meaning 2^(0+1) = 2 entries: the 6 bytes
  // appended next.
  bytes[10] = static_cast<char>(0x80);  // a global table of two colours
  bytes += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
  bytes += std::string(
      "\x21\xFE\x03"
      "abc"
      "\x00",
      7);  // a comment extension first
  // The image descriptor starts with separator 0x2C, has left and top at 1 and 3, width at 5 and
  // height at 7, and packed flags 0 at 9, so there is no local table.
  std::string descriptor(10, '\0');
  descriptor[0] = 0x2C;
  PutLittleEndian(descriptor, 5, static_cast<std::uint32_t>(imageWidth), 2);
  PutLittleEndian(descriptor, 7, static_cast<std::uint32_t>(imageHeight), 2);
  bytes += descriptor;
  // Then come the LZW minimum code size, one data sub-block of 2 bytes, the block terminator and
  // the trailer 0x3B.
  bytes += std::string("\x02\x02\x44\x01\x00\x3B", 6);
  return bytes;
}

void AppendBigEndian(std::string& bytes, std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An uncompressed RGB Photoshop file made here: FreeImage's own PSD writer
// leaks a little on every save.
void WritePsd(const std::string& path, int width, int height) {
  // The Photoshop header holds the signature, version 1, six reserved zero bytes and the channel
  // count. Height comes before width, then the bit depth and colour mode 3 for RGB.
  std::string bytes = "8BPS";
  AppendBigEndian(bytes, 1, 2);
  bytes += std::string(6, '\0');
  AppendBigEndian(bytes, 3, 2);  // channels
  AppendBigEndian(bytes, static_cast<std::uint32_t>(height), 4);
  AppendBigEndian(bytes, static_cast<std::uint32_t>(width), 4);
  AppendBigEndian(bytes, 8, 2);  // bits per channel
  AppendBigEndian(bytes, 3, 2);  // RGB
  // The colour mode data, image resources and layer sections each get length 0.
  for (int section = 0; section < 3; ++section) AppendBigEndian(bytes, 0, 4);
  AppendBigEndian(bytes, 0, 2);  // raw planes follow
  // The data is planar, one whole channel after another: red rises across x, green rises down y,
  // and blue is a constant 128.
  for (int channel = 0; channel < 3; ++channel) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        bytes += static_cast<char>(channel == 0 ? x * 255 / width : channel == 1 ? y * 255 / height : 128);
    }
  }
  WriteBytes(path, bytes);
}

// Pictures for the tests in the format their name says.
void WriteFixture(const std::string& path, int width, int height) {
  // Only a ".psd" suffix, matched with case, goes to WritePsd; every other name goes to
  // WritePicture.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".psd") == 0) return WritePsd(path, width, height);
  WritePicture(path, width, height);
}

}  // namespace

// ---- Folder walks ----

TEST(ImportFolder, SubfoldersBecomeAlbums) {
  TempDir dir;
  MakeFolder(dir / "Urlaub/Strand");
  WritePicture(dir / "Urlaub/Strand/a.jpg", 64, 48);
  CProject project;
  RecordingWindowActions window;
  project.window = &window;
  // The options, as these tests use them, are the folder, whether subfolders are walked, whether
  // they become albums, and the type filter's index. "Urlaub" holds no picture of its own but
  // keeps its album, because "Strand" inside it does.
  project.ImportFolder({dir.path(), true, true, 0}, "/");
  EXPECT_EQ(Listing(project), (Lines{"/|Urlaub/", "/Urlaub|Strand/", "/Urlaub/Strand|a.jpg"}));
  // The busy state wraps a single refresh of the album views. One file gives one progress report,
  // number 1 of 1.
  EXPECT_EQ(window.Actions(), (Lines{"SetBusy(true)", "RefreshAlbumViews", "SetBusy(false)"}));
  const auto progress = window.ProgressReports();
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].task, Progress::Task::Import);
  EXPECT_EQ(progress[0].index, 1);
  EXPECT_EQ(progress[0].count, 1);
  EXPECT_EQ(progress[0].file, dir / "Urlaub/Strand/a.jpg");
  EXPECT_EQ(project.items[2]->filePath, dir / "Urlaub/Strand/a.jpg");
  EXPECT_TRUE(project.importReport.Empty()) << ReportText(project);
}

// The views read `items` on their own thread: an import on the worker changes
// the tree only inside HandOver, never between two of them.
TEST(ImportFolder, TheTreeChangesOnlyInsideHandOver) {
  // Watcher compares the item count at every window call with the count it last saw. HandOver
  // records the count right after running the change, so only a change made outside HandOver shows
  // as a difference at the next call.
  class Watcher final : public RecordingWindowActions {
   public:
    explicit Watcher(const CProject& project) : project_(project) {}
    void ReportProgress(const Progress&) override { Check(); }
    void RefreshAlbumViews() override { Check(); }
    void SetBusy(bool) override { Check(); }
    void HandOver(const std::function<void()>& change) override {
      Check();
      change();
      seen_ = project_.items.size();
    }
    bool changedOutside = false;

   private:
    void Check() {
      if (project_.items.size() != seen_) changedOutside = true;
      seen_ = project_.items.size();
    }
    const CProject& project_;
    std::size_t seen_ = 0;
  };
  TempDir dir;
  MakeFolder(dir / "Urlaub/Strand");
  MakeFolder(dir / "Urlaub/Leer");
  WritePicture(dir / "Urlaub/Strand/a.jpg", 64, 48);
  WritePicture(dir / "Urlaub/b.png", 64, 48);
  CProject project;
  Watcher window(project);
  project.window = &window;
  ASSERT_TRUE(project.StartImportFolder({dir.path(), true, true, 0}, "/"));
  // WaitForRun blocks until the worker is done, so the second start finds no run active. The
  // second import puts another b.png at the root.
  project.WaitForRun();
  ASSERT_TRUE(project.StartImportFiles({dir / "Urlaub/b.png"}, "/"));
  project.WaitForRun();
  EXPECT_EQ(Listing(project), (Lines{"/|Urlaub/", "/Urlaub|b.png", "/Urlaub|Strand/", "/Urlaub/Strand|a.jpg",
                                     "/|b.png"}));
  EXPECT_FALSE(window.changedOutside);
}

TEST(ImportFolder, WithoutAlbumsEverythingGoesIntoTheCurrentAlbum) {
  TempDir dir;
  MakeFolder(dir / "Urlaub/Strand");
  WritePicture(dir / "Urlaub/Strand/a.jpg", 64, 48);
  WritePicture(dir / "b.png", 64, 48);
  {
    CProject project;
    // The target "/Ziel" was never added as an album and is still used. b.png comes first although
    // "Urlaub" sorts before "b.png" bytewise, so the walk's name order ignores letter case.
    project.ImportFolder({dir.path(), true, false, 0}, "/Ziel");
    EXPECT_EQ(Listing(project), (Lines{"/Ziel|b.png", "/Ziel|a.jpg"}));
  }
  {
    CProject project;  // a project type without albums ignores the switch
    project.albumsAllowed = false;
    project.ImportFolder({dir.path(), true, true, 0}, "/");
    EXPECT_EQ(Listing(project), (Lines{"/|b.png", "/|a.jpg"}));
  }
  {
    CProject project;  // subfolders left out
    project.ImportFolder({dir.path(), false, true, 0}, "/");
    EXPECT_EQ(Listing(project), (Lines{"/|b.png"}));
  }
}

// Only the last extension is dropped: "Reise.2005" becomes "Reise" and "x.y.z" becomes "x.y".
// ".thumbs", a dot and nothing before it, is kept whole.
TEST(ImportFolder, AlbumNamesDropTheLastExtension) {
  TempDir dir;
  for (const char* folder : {"Reise.2005", ".thumbs", "x.y.z"}) {
    MakeFolder(dir / folder);
    WritePicture(dir / folder + "/a.jpg", 64, 48);
  }
  CProject project;
  project.ImportFolder({dir.path(), true, true, 0}, "/");
  EXPECT_EQ(Listing(project),
            (Lines{"/|.thumbs/", "/.thumbs|a.jpg", "/|Reise/", "/Reise|a.jpg", "/|x.y/", "/x.y|a.jpg"}));
}

// Dropping the extension of "..." or "..x" would leave "." or "..": album
// folders that lead to the images folder or out of it.
TEST(ImportFolder, AlbumNamesNeverNameTheFolderItselfOrItsParent) {
  TempDir dir;
  MakeFolder(dir / ".../...");
  WritePicture(dir / ".../.../a.jpg", 64, 48);
  MakeFolder(dir / "..x");
  WritePicture(dir / "..x/b.jpg", 64, 48);
  CProject project;
  project.ImportFolder({dir.path(), true, true, 0}, "/");
  EXPECT_EQ(Listing(project),
            (Lines{"/|.../", "/...|.../", "/.../...|a.jpg", "/|..x/", "/..x|b.jpg"}));
}

// "Leer/Tiefer/Noch tiefer" holds only a text file, so the innermost album goes and each parent in
// turn becomes empty and goes too. "Ziel" was made before the import and stays. Folder names with
// '*' become album names unchanged, though CleanAlbumName would drop the stars. "a***b" stays for
// its picture while its empty "Leer" goes.
TEST(ImportFolder, EmptyAlbumsAreRemovedInsideOut) {
  TempDir dir;
  MakeFolder(dir / "Leer/Tiefer/Noch tiefer");
  WriteBytes(dir / "Leer/Tiefer/notes.txt", "no picture");
  MakeFolder(dir / "Voll/Leer");
  WritePicture(dir / "Voll/a.jpg", 64, 48);
  MakeFolder(dir / "x***y/Leer");
  MakeFolder(dir / "a***b/Leer");
  WritePicture(dir / "a***b/c.gif", 64, 48);
  CProject project;
  project.AddAlbum("/", "Ziel");
  project.ImportFolder({dir.path(), true, true, 0}, "/Ziel");
  EXPECT_EQ(Listing(project),
            (Lines{"/|Ziel/", "/Ziel|a***b/", "/Ziel/a***b|c.gif", "/Ziel|Voll/", "/Ziel/Voll|a.jpg"}));
}

TEST(ImportFolder, TypeFilters) {
  TempDir dir;
  const Lines files = {"a.jpg", "b.JPEG", "c.jif", "d.Jpe",  "e.gif",
                       "f.BMP", "g.png",  "h.tif", "i.TIFF", "j.psd"};
  // Every fixture is 40 x 30, and k.txt matches no filter. Filter 0 takes every listed type.
  // Filters 1 to 6 take the JPEG names, GIF, BMP, PNG, the two TIFF names and PSD, with extensions
  // matched whatever their case.
  for (const std::string& file : files) WriteFixture(dir / file, 40, 30);
  WriteBytes(dir / "k.txt", "text");
  const std::vector<Lines> expected = {
      files,     {"a.jpg", "b.JPEG", "c.jif", "d.Jpe"}, {"e.gif"}, {"f.BMP"}, {"g.png"}, {"h.tif", "i.TIFF"},
      {"j.psd"},
  };
  // The rows of today's phone and camera formats follow; their pictures are
  // made by Debian's encoders in engine/phone_camera_formats_test.
  ASSERT_EQ(kImportTypeFilters.size(), expected.size() + 4);
  for (int filter = 0; filter < 7; ++filter) {
    CProject project;
    project.ImportFolder({dir.path(), false, false, filter}, "/");
    Lines names;
    for (const auto& item : project.items) names.push_back(item->name);
    EXPECT_EQ(names, expected[filter]) << kImportTypeFilters[filter].entry;
    EXPECT_TRUE(project.importReport.Empty()) << ReportText(project);
  }
  // An index past the table falls back to filter 0's extensions.
  EXPECT_EQ(ImportFilterExtensions(99), ImportFilterExtensions(0));
}

TEST(ImportFolder, GifFilterTakesUpperCaseNames) {
  TempDir dir;
  WritePicture(dir / "Bild.GIF", 40, 30);
  WritePicture(dir / "Bild.jpg", 40, 30);
  CProject project;
  // The capitalised ".GIF" passes filter 2, and the JPEG beside it does not.
  project.ImportFolder({dir.path(), false, false, 2}, "/");
  EXPECT_EQ(Listing(project), (Lines{"/|Bild.GIF"}));
  EXPECT_EQ(project.items[0]->formatName, "Graphics Interchange Format");
}

TEST(ImportFolder, OrderIsByNameAndSubfoldersAreWalkedAtOnce) {
  TempDir dir;
  for (const char* file : {"c.jpg", "A.jpg", "b.jpg"}) WritePicture(dir / file, 40, 30);
  MakeFolder(dir / "B");
  WritePicture(dir / "B/x.jpg", 40, 30);
  CProject project;
  project.ImportFolder({dir.path(), true, false, 0}, "/");
  // Subfolder B is walked where its name falls, between A.jpg and b.jpg, not after the folder's
  // files.
  EXPECT_EQ(Listing(project), (Lines{"/|A.jpg", "/|x.jpg", "/|b.jpg", "/|c.jpg"}));
}

TEST(ImportFolder, CancelKeepsAddedImagesAndRemovesEmptyAlbums) {
  TempDir dir;
  MakeFolder(dir / "A");
  MakeFolder(dir / "B");
  MakeFolder(dir / "C");
  WritePicture(dir / "B/x.jpg", 40, 30);
  WritePicture(dir / "B/y.jpg", 40, 30);
  WritePicture(dir / "C/z.jpg", 40, 30);
  CProject project;
  // Cancel is requested at the first report. x.jpg is still added, but y.jpg and C's picture are
  // not, and no album is left for A or C. The count of 3 shows that pictures across all folders
  // are counted before the first is added. The flag is cleared when the import ends.
  CancellingWindow window(project, 1);
  project.window = &window;
  project.ImportFolder({dir.path(), true, true, 0}, "/");
  EXPECT_EQ(Listing(project), (Lines{"/|B/", "/B|x.jpg"}));
  EXPECT_FALSE(project.cancelRequested);
  EXPECT_EQ(window.Actions(), (Lines{"SetBusy(true)", "RefreshAlbumViews", "SetBusy(false)"}));
  const auto progress = window.ProgressReports();
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].count, 3);
}

TEST(ImportFolder, LinksBackIntoTheWalkAreNotFollowed) {
  TempDir dir;
  MakeFolder(dir / "root/sub");
  MakeFolder(dir / "other");
  WritePicture(dir / "root/a.jpg", 40, 30);
  WritePicture(dir / "root/sub/b.jpg", 40, 30);
  WritePicture(dir / "other/c.jpg", 40, 30);
  // Each of these leads back to the chosen folder: a walk into it would never
  // end, or (from "/" or a parent) walk the whole disk first.
  const Lines leadingBack = {"back", "self", "disk", "parent", "relative-parent"};
  std::filesystem::create_directory_symlink(dir / "root", dir / "root/sub/back");
  // "self" points to "." and so resolves against root/sub itself. "relative-parent" goes three
  // steps up from root/sub, past the temporary folder. "elsewhere" leads outside the walk and is
  // entered as an album.
  std::filesystem::create_directory_symlink(".", dir / "root/sub/self");
  std::filesystem::create_directory_symlink("/", dir / "root/sub/disk");
  std::filesystem::create_directory_symlink(dir.path(), dir / "root/sub/parent");
  std::filesystem::create_directory_symlink("../../..", dir / "root/sub/relative-parent");
  std::filesystem::create_directory_symlink(dir / "other", dir / "root/sub/elsewhere");
  CProject project;
  project.ImportFolder({dir / "root", true, true, 0}, "/");
  EXPECT_EQ(Listing(project),
            (Lines{"/|a.jpg", "/|sub/", "/sub|b.jpg", "/sub|elsewhere/", "/sub/elsewhere|c.jpg"}));
  const std::string report = ReportText(project);
  for (const std::string& link : leadingBack) {
    EXPECT_NE(report.find(link + ": not entered: it leads back into a folder being walked"), std::string::npos)
        << link << "\n" << report;
  }
  EXPECT_EQ(project.importReport.Failures(), 0u) << "a link not entered costs no picture";
}

TEST(ImportFolder, NamesWithSpacesQuotesUmlautsAndRawBytes) {
  TempDir dir;
  // The folder name holds a 0xFF byte, which is not valid UTF-8, and one file name holds 0xFE
  // 0xFF. All must come through byte for byte in names, paths and parent paths. The order inside
  // the folder is not tested here, so both lists are sorted before comparing.
  const std::string folder = "Ordner \"mit\" Ä's \xff";
  const Lines files = {"bild 1.jpg", "it's \"q\".jpg", "M\xc3\xbcller.jpg", "raw\xfe\xff.jpg"};
  MakeFolder(dir / folder);
  for (const std::string& file : files) WritePicture(dir / folder + "/" + file, 40, 30);
  CProject project;
  project.ImportFolder({dir.path(), true, true, 0}, "/");
  ASSERT_EQ(project.items.size(), 5u) << ReportText(project);
  EXPECT_EQ(project.items[0]->name, folder);
  Lines names;
  for (std::size_t i = 1; i < project.items.size(); ++i) {
    names.push_back(project.items[i]->name);
    EXPECT_EQ(project.items[i]->filePath, dir / folder + "/" + project.items[i]->name);
    EXPECT_EQ(project.items[i]->parentPath, "/" + folder);
  }
  std::sort(names.begin(), names.end());
  Lines sorted = files;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names, sorted);
}

TEST(ImportFolder, FoldersThatCannotBeListed) {
  TempDir dir;
  CProject project;
  CProject::CreatedAlbumLog log;
  // For a missing path, an empty path and a path naming a file, WalkFolder returns false, adds one
  // report entry each and adds no item.
  EXPECT_FALSE(project.WalkFolder(dir / "missing", "/", true, true, ImportFilterExtensions(0), log));
  EXPECT_FALSE(project.WalkFolder("", "/", true, true, ImportFilterExtensions(0), log));
  WritePicture(dir / "file.jpg", 40, 30);
  EXPECT_FALSE(project.WalkFolder(dir / "file.jpg", "/", true, true, ImportFilterExtensions(0), log));
  EXPECT_TRUE(project.items.empty());
  EXPECT_EQ(project.importReport.Entries().size(), 3u);

  // Given no folder, ImportFolder reports that instead of walking.
  project.ImportFolder({"", true, true, 0}, "/");
  EXPECT_NE(ReportText(project).find("no folder given"), std::string::npos);
}

TEST(ImportFolder, LockedSubfolderIsReportedAndTheWalkGoesOn) {
  // Root can list a folder whatever its mode, so the failure would not show.
  if (geteuid() == 0) GTEST_SKIP() << "root lists every folder";
  TempDir dir;
  CProject project;
  WritePicture(dir / "file.jpg", 40, 30);
  MakeFolder(dir / "locked");
  WritePicture(dir / "locked/a.jpg", 40, 30);
  WritePicture(dir / "z.jpg", 40, 30);
  ::chmod((dir / "locked").c_str(), 0);
  // Mode 0 makes "locked" unlistable. The walk reports it and goes on to z.jpg, which sorts after
  // it.
  project.ImportFolder({dir.path(), true, true, 0}, "/");
  EXPECT_EQ(Listing(project), (Lines{"/|file.jpg", "/|z.jpg"}));
  EXPECT_NE(ReportText(project).find("locked: folder not listed"), std::string::npos);
}

TEST(WalkFolder, LogsEveryAlbumItMakesAndStopsWhenCancelled) {
  TempDir dir;
  MakeFolder(dir / "a/b");
  MakeFolder(dir / "c");
  CProject project;
  CProject::CreatedAlbumLog log;
  // The log records albums in the order made, depth first: a, then b inside it, then c. With no
  // pictures, RemoveEmptyCreatedAlbums then removes all three. When cancel is already set, the
  // walk still returns true but makes nothing.
  EXPECT_TRUE(project.WalkFolder(dir.path(), "/", true, true, ImportFilterExtensions(0), log));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].parentPath + "***" + log[0].name, "/***a");
  EXPECT_EQ(log[1].parentPath + "***" + log[1].name, "/a***b");
  EXPECT_EQ(log[2].parentPath + "***" + log[2].name, "/***c");
  project.RemoveEmptyCreatedAlbums(log);
  EXPECT_TRUE(project.items.empty());

  project.cancelRequested = true;
  log.clear();
  EXPECT_TRUE(project.WalkFolder(dir.path(), "/", true, true, ImportFilterExtensions(0), log));
  EXPECT_TRUE(log.empty());
}

// ---- Single files ----

TEST(AddImage, FillsTheItemFromTheFile) {
  TempDir dir;
  const std::vector<std::pair<std::string, std::string>> formats = {
      {"p.jpg", "JPEG Image Format"},
      {"p.png", "Portable Network Graphics"},
      {"p.bmp", "Windows Bitmap"},
      {"p.tif", "Tagged Image File Format"},
      {"p.gif", "Graphics Interchange Format"},
      {"p.psd", "Adobe Photoshop"},
      {"p.tga", "Unknown"},
  };
  for (const auto& [file, formatName] : formats) {
    // Every fixture is 1200 x 1600, which puts a 36 x 48 picture at x = 22 in the 80 x 48 box. The
    // .tga file is expected to get the format name "Unknown".
    WriteFixture(dir / file, 1200, 1600);
    CProject project;
    ASSERT_TRUE(project.AddImage(dir / file, file, 80, 48, "/Album")) << ReportText(project);
    const CProjectItem& item = *project.items.at(0);
    EXPECT_EQ(item.filePath, dir / file);
    EXPECT_EQ(item.name, file);
    EXPECT_FALSE(item.isAlbum);
    EXPECT_EQ(item.width, 1200) << file;
    EXPECT_EQ(item.height, 1600) << file;
    EXPECT_EQ(item.parentPath, "/Album");
    EXPECT_EQ(item.formatName, formatName);
    EXPECT_EQ(item.rotation, 0);
    ASSERT_TRUE(item.thumbnail);
    EXPECT_EQ(FreeImage_GetWidth(item.thumbnail.get()), 80u);
    EXPECT_EQ(FreeImage_GetHeight(item.thumbnail.get()), 48u);
    EXPECT_EQ(FreeImage_GetBPP(item.thumbnail.get()), 32u);
    // 36 x 48 at x = 22, as for the full-size decode
    const BYTE* line = FreeImage_GetScanLine(item.thumbnail.get(), 20);
    EXPECT_EQ(line[21 * 4 + FI_RGBA_ALPHA], 0) << file;
    EXPECT_EQ(line[22 * 4 + FI_RGBA_ALPHA], 255) << file;
    EXPECT_EQ(line[57 * 4 + FI_RGBA_ALPHA], 255) << file;
    EXPECT_EQ(line[58 * 4 + FI_RGBA_ALPHA], 0) << file;
  }
}

// Without list thumbnails only the header is read: the item is the same but
// for its thumbnail.
TEST(AddImage, WithoutThumbnailsTheHeaderIsEnough) {
  TempDir dir;
  // Each format is added twice, once with list thumbnails and once with them off. Every field
  // compared must match, and only the header-only item lacks a thumbnail.
  for (const char* file : {"p.jpg", "p.png", "p.bmp", "p.tif", "p.gif", "p.psd"}) {
    WriteFixture(dir / file, 1200, 1600);
    CProject withThumbnail;
    ASSERT_TRUE(withThumbnail.AddImage(dir / file, file, 80, 48, "/")) << ReportText(withThumbnail);
    CProject headerOnly;
    headerOnly.listThumbnails = false;
    ASSERT_TRUE(headerOnly.AddImage(dir / file, file, 80, 48, "/")) << ReportText(headerOnly);
    const CProjectItem& full = *withThumbnail.items.at(0);
    const CProjectItem& header = *headerOnly.items.at(0);
    EXPECT_EQ(header.width, full.width) << file;
    EXPECT_EQ(header.height, full.height) << file;
    EXPECT_EQ(header.formatName, full.formatName) << file;
    EXPECT_EQ(header.caption, full.caption) << file;
    EXPECT_FALSE(header.thumbnail) << file;
  }
}

TEST(AddImage, FilesThatCannotBeUsedAreReportedAndNotAdded) {
  TempDir dir;
  WriteBytes(dir / "empty.jpg", "");
  WriteBytes(dir / "header.jpg", SmallJpeg().substr(0, 200));
  WritePicture(dir / "full.png", 400, 300);
  const std::string png = ReadBytes(dir / "full.png");
  WriteBytes(dir / "half.png", png.substr(0, png.size() / 2));
  WriteBytes(dir / "photo.jpg", "This is a text file, not a photograph.\n");
  WriteBytes(dir / "notes.txt", "hello");
  MakeFolder(dir / "x.jpg");
  std::filesystem::create_symlink(dir / "nowhere.jpg", dir / "gone.jpg");
  // mkfifo makes pipe.jpg a named pipe rather than a regular file.
  ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  WriteBytes(dir / "huge.jpg", JpegDeclaring(60000, 60000));
  WriteBytes(dir / "huge.png", PngDeclaring(60000, 60000));
  WriteBytes(dir / "huge.bmp", BmpDeclaring(60000, 60000));
  // screen.gif declares 60000 x 60000 only in its logical screen, and frame.gif only in its image
  // descriptor; either alone must be refused.
  WriteBytes(dir / "screen.gif", GifDeclaring(60000, 60000, 2, 2));
  WriteBytes(dir / "frame.gif", GifDeclaring(2, 2, 60000, 60000));
  // A file whose content is at fault is Damaged; a path that names no
  // readable file is only Skipped.
  const struct {
    std::string file, reason;
    ReportKind kind;
  } cases[] = {
      {"empty.jpg", "the file is empty", ReportKind::Damaged},
      {"header.jpg", "the file is not a readable JPEG Image Format file: ", ReportKind::Damaged},
      {"half.png", "the file cannot be decoded: ", ReportKind::Damaged},
      {"photo.jpg", "the file is not a readable JPEG Image Format file", ReportKind::Damaged},
      {"notes.txt", "the file is not of a picture type this program reads", ReportKind::Damaged},
      {"x.jpg", "the file is a folder, not a picture file", ReportKind::Skipped},
      {"gone.jpg", "the file cannot be found: No such file or directory", ReportKind::Skipped},
      {"pipe.jpg", "the file is not a regular file", ReportKind::Skipped},
      {"huge.jpg", "the file declares 60000 x 60000 pixels", ReportKind::Damaged},
      {"huge.png", "the file declares 60000 x 60000 pixels", ReportKind::Damaged},
      {"huge.bmp", "the file declares 60000 x 60000 pixels", ReportKind::Damaged},
      {"screen.gif", "the file declares 60000 x 60000 pixels", ReportKind::Damaged},
      {"frame.gif", "the file declares 60000 x 60000 pixels", ReportKind::Damaged},
  };
  for (const auto& [file, reason, kind] : cases) {
    CProject project;
    EXPECT_FALSE(project.AddImage(dir / file, file, 80, 48, "/")) << file;
    EXPECT_TRUE(project.items.empty()) << file;
    const auto entries = project.importReport.Entries();
    ASSERT_EQ(entries.size(), 1u) << file;
    EXPECT_EQ(entries[0].source, dir / file);
    // rfind(prefix, 0) == 0 holds only when the reason starts with "not added: " and the expected
    // text. The reason may go on with a library's message.
    EXPECT_EQ(entries[0].reason.rfind("not added: " + reason, 0), 0u) << file << ": " << entries[0].reason;
    EXPECT_EQ(entries[0].kind, kind) << file;
  }
}

TEST(AddImage, UnreadableFileIsReported) {
  // Root can read a file whatever its mode, so the failure would not show.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  WritePicture(dir / "locked.jpg", 40, 30);
  ::chmod((dir / "locked.jpg").c_str(), 0);
  CProject project;
  EXPECT_FALSE(project.AddImage(dir / "locked.jpg", "locked.jpg", 80, 48, "/"));
  EXPECT_NE(ReportText(project).find("cannot be opened: Permission denied"), std::string::npos);
  EXPECT_EQ(project.importReport.Entries()[0].kind, ReportKind::Skipped);
}

TEST(AddImage, TruncatedJpegThatStillDecodesIsAddedWithANote) {
  TempDir dir;
  WritePicture(dir / "full.jpg", 400, 300);
  const std::string bytes = ReadBytes(dir / "full.jpg");
  // Half a 400 x 300 JPEG still decodes, so the picture is added with the width from its header.
  // libjpeg's warning text is put into the report.
  WriteBytes(dir / "half.jpg", bytes.substr(0, bytes.size() / 2));
  CProject project;
  EXPECT_TRUE(project.AddImage(dir / "half.jpg", "half.jpg", 80, 48, "/"));
  ASSERT_EQ(project.items.size(), 1u);
  EXPECT_EQ(project.items[0]->width, 400);
  const std::string report = ReportText(project);
  EXPECT_NE(report.find("half.jpg: added, but the picture is damaged: Premature end of JPEG file"),
            std::string::npos)
      << report;
}

// ---- Source pictures ----

TEST(SourceImage, ReducedJpegKeepsTheFullSizeAndLeavesNoSizeComments) {
  TempDir dir;
  WritePicture(dir / "big.jpg", 1200, 1600);
  // A limit of 160 gives an eighth of each side, 1200 / 8 = 150 and 1600 / 8 = 200, decoded at 24
  // bits. width and height still give the full 1200 x 1600. Neither original-size comment tag may
  // remain on the picture. A limit of 0 decodes at full size.
  SourceImage image = LoadSourceImage(dir / "big.jpg", 160);
  ASSERT_TRUE(image.picture) << image.failure;
  EXPECT_EQ(FreeImage_GetWidth(image.picture.get()), 150u);
  EXPECT_EQ(FreeImage_GetHeight(image.picture.get()), 200u);
  EXPECT_EQ(FreeImage_GetBPP(image.picture.get()), 24u);
  EXPECT_EQ(image.width, 1200);
  EXPECT_EQ(image.height, 1600);
  FITAG* tag = nullptr;
  EXPECT_FALSE(FreeImage_GetMetadata(FIMD_COMMENTS, image.picture.get(), "OriginalJPEGWidth", &tag));
  EXPECT_FALSE(FreeImage_GetMetadata(FIMD_COMMENTS, image.picture.get(), "OriginalJPEGHeight", &tag));

  SourceImage full = LoadSourceImage(dir / "big.jpg", 0);
  ASSERT_TRUE(full.picture);
  EXPECT_EQ(FreeImage_GetWidth(full.picture.get()), 1200u);
}

TEST(SourceImage, DeclaredSizeIsCheckedBeforeDecoding) {
  TempDir dir;
  // An empty string means the file is accepted. 16000 x 16000 (256 million pixels) passes, and so
  // does 20000 x 10000 (200 million), though one side is over 16000. 20000 x 20000 (400 million)
  // is refused, so no limit on one side alone explains these results.
  WriteBytes(dir / "large.jpg", JpegDeclaring(16000, 16000));
  DeclaredSize size;
  EXPECT_EQ(InspectSourceFile(dir / "large.jpg", FIF_JPEG, size), "");
  EXPECT_EQ(size.width, 16000);
  EXPECT_EQ(size.height, 16000);
  WriteBytes(dir / "wide.gif", GifDeclaring(20000, 10000, 20000, 10000));
  EXPECT_EQ(InspectSourceFile(dir / "wide.gif", FIF_GIF, size), "");
  EXPECT_EQ(size.width, 20000);
  WriteBytes(dir / "huge.jpg", JpegDeclaring(20000, 20000));
  EXPECT_EQ(InspectSourceFile(dir / "huge.jpg", FIF_JPEG, size).rfind("declares 20000 x 20000 pixels", 0),
            0u);
}

// ---- File lists: add files and drop ----

TEST(ImportFiles, AddsTheFilesInTheGivenOrderWithProgress) {
  TempDir dir;
  const Lines files = {"z last.jpg", "it's \"q\".png", "\xc3\x84rger.bmp", "raw\xfe.gif"};
  // Every path gets a progress report, readme.txt included, so the count is 5 though only 4 items
  // are added. The items keep the order of the list given.
  for (const std::string& file : files) WritePicture(dir / file, 40, 30);
  WriteBytes(dir / "readme.txt", "text");
  Lines paths;
  for (const std::string& file : files) paths.push_back(dir / file);
  paths.push_back(dir / "readme.txt");
  CProject project;
  RecordingWindowActions window;
  project.window = &window;
  project.cancelRequested = false;
  project.ImportFiles(paths, "/Album");
  ASSERT_EQ(project.items.size(), 4u);
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(project.items[i]->name, files[i]);
    EXPECT_EQ(project.items[i]->filePath, paths[i]);
    EXPECT_EQ(project.items[i]->parentPath, "/Album");
  }
  EXPECT_EQ(window.Actions(), (Lines{"SetBusy(true)", "RefreshAlbumViews", "SetBusy(false)"}));
  const auto progress = window.ProgressReports();
  ASSERT_EQ(progress.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(progress[i].task, Progress::Task::Import);
    EXPECT_EQ(progress[i].index, i + 1);
    EXPECT_EQ(progress[i].count, 5);
    EXPECT_EQ(progress[i].file, paths[i]);
  }
  EXPECT_EQ(ReportText(project),
            "readme.txt: not added: the file is not of a picture type this program reads\n");
}

TEST(ImportFiles, RelativePathsBecomeAbsolute) {
  TempDir dir;
  WritePicture(dir / "rel.jpg", 40, 30);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  CProject project;
  project.ImportFiles({"./rel.jpg"}, "/");
  // The working folder is restored before any assertion, so a failing check cannot leave later
  // tests running in the temporary folder. equivalent compares the files themselves, since the
  // absolute path may still hold "./".
  std::filesystem::current_path(previous);
  ASSERT_EQ(project.items.size(), 1u);
  EXPECT_EQ(project.items[0]->filePath.front(), '/');
  EXPECT_TRUE(std::filesystem::equivalent(project.items[0]->filePath, dir / "rel.jpg"));
  EXPECT_EQ(project.items[0]->name, "rel.jpg");
}

TEST(ImportFiles, CancelStopsBeforeTheNextFileAndIsClearedAtTheEnd) {
  TempDir dir;
  Lines paths;
  for (int i = 0; i < 4; ++i) {
    paths.push_back(dir / ("p" + std::to_string(i) + ".jpg"));
    WritePicture(paths.back(), 40, 30);
  }
  CProject project;
  // Cancel at report 2 keeps p0 and p1; p2 and p3 are not added.
  CancellingWindow window(project, 2);
  project.window = &window;
  project.ImportFiles(paths, "/");
  EXPECT_EQ(Listing(project), (Lines{"/|p0.jpg", "/|p1.jpg"}));
  EXPECT_FALSE(project.cancelRequested);
  EXPECT_EQ(window.Actions(), (Lines{"SetBusy(true)", "RefreshAlbumViews", "SetBusy(false)"}));
}

TEST(ImportDroppedFiles, FoldersAreNotEntered) {
  TempDir dir;
  MakeFolder(dir / "Ordner");
  WritePicture(dir / "Ordner/inside.jpg", 40, 30);
  WritePicture(dir / "a.jpg", 40, 30);
  WritePicture(dir / "b.jpg", 40, 30);
  CProject project;
  // The dropped folder is reported once, and its picture is not imported.
  project.ImportDroppedFiles({dir / "Ordner", dir / "a.jpg", dir / "b.jpg"}, "/");
  EXPECT_EQ(Listing(project), (Lines{"/|a.jpg", "/|b.jpg"}));
  EXPECT_EQ(project.importReport.Entries().size(), 1u);

  RecordingWindowActions window;
  project.window = &window;
  project.cancelRequested = true;
  // An empty drop makes no window calls at all, yet still clears a cancel flag left set.
  project.ImportDroppedFiles({}, "/");
  EXPECT_TRUE(window.Actions().empty());
  EXPECT_FALSE(project.cancelRequested);
}

TEST(ImportDroppedFiles, AddressesAreListedAsNotAddedAndTheOutcomeCountsThem) {
  TempDir dir;
  WritePicture(dir / "a.jpg", 40, 30);
  CProject project;
  RecordingWindowActions window;
  project.window = &window;
  // Addresses with a scheme go into the report with their text as the source. The one outcome
  // counts both as problems and is not marked cancelled.
  project.ImportDroppedFiles({"http://example.org/b.jpg", dir / "a.jpg", "ftp://host/c.jpg"}, "/");
  EXPECT_EQ(Listing(project), (Lines{"/|a.jpg"}));
  const auto entries = project.importReport.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].source, "http://example.org/b.jpg");
  EXPECT_EQ(entries[0].reason, "not added: not a file on this computer");
  EXPECT_EQ(entries[1].source, "ftp://host/c.jpg");
  const auto outcomes = window.Outcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].work, WorkOutcome::Work::Import);
  EXPECT_FALSE(outcomes[0].cancelled);
  EXPECT_EQ(outcomes[0].problems, 2u);
}

TEST(ImportFolder, TheOutcomeComesLastWithTheSkippedFiles) {
  TempDir dir;
  WritePicture(dir / "a.jpg", 40, 30);
  WriteBytes(dir / "broken.jpg", "not a picture");
  CProject project;
  RecordingWindowActions window;
  project.window = &window;
  // The broken file is the single problem counted, and the actions still end with SetBusy(false).
  project.ImportFolder({dir.path(), false, false, 0}, "/");
  const auto outcomes = window.Outcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].problems, 1u);
  EXPECT_EQ(window.Actions().back(), "SetBusy(false)");
}

// ---- The worker ----

TEST(ImportWorker, RunsOnTheProjectsWorker) {
  TempDir dir;
  MakeFolder(dir / "Sub");
  WritePicture(dir / "Sub/a.jpg", 40, 30);
  CProject project;
  RecordingWindowActions window;
  project.window = &window;
  project.cancelRequested = true;  // left over from an earlier stop: starting clears it
  ASSERT_TRUE(project.StartImportFolder({dir.path(), true, true, 0}, "/"));
  project.WaitForRun();
  EXPECT_FALSE(project.IsRunActive());
  EXPECT_EQ(Listing(project), (Lines{"/|Sub/", "/Sub|a.jpg"}));
  EXPECT_FALSE(project.cancelRequested);

  ASSERT_TRUE(project.StartImportFiles({dir / "Sub/a.jpg"}, "/"));
  project.WaitForRun();
  ASSERT_TRUE(project.StartImportDroppedFiles({dir / "Sub/a.jpg"}, "/Sub"));
  project.WaitForRun();
  // The folder gives the Sub album and a.jpg. The same file is then added again in "/" and in
  // "/Sub", since a file already in the project may be added again, giving 4 items.
  EXPECT_EQ(project.items.size(), 4u);
}

namespace {

// Holds the worker in its first window action until released.
class GateWindow : public RecordingWindowActions {
 public:
  void SetBusy(bool busy) override {
    RecordingWindowActions::SetBusy(busy);
    // Only SetBusy(true) waits, so the worker stays active while the test tries a second start.
    // SetBusy(false) passes straight through.
    if (busy) opened_.wait();
  }
  void Open() { gate_.set_value(); }

 private:
  std::promise<void> gate_;
  // gate_ is declared before opened_, so it is constructed first and get_future can be called in
  // opened_'s initialiser.
  std::shared_future<void> opened_{gate_.get_future().share()};
};

// Takes its time over every file.
class SlowWindow : public RecordingWindowActions {
 public:
  void ReportProgress(const Progress& progress) override {
    RecordingWindowActions::ReportProgress(progress);
    // At 20 ms per file, 30 files take at least 600 ms, far longer than the 50 ms the test waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

}  // namespace

TEST(ImportWorker, OneWorkerAtATime) {
  TempDir dir;
  WritePicture(dir / "a.jpg", 40, 30);
  CProject project;
  GateWindow window;
  project.window = &window;
  ASSERT_TRUE(project.StartImportFiles({dir / "a.jpg"}, "/"));
  EXPECT_TRUE(project.IsRunActive());
  // While the first run is held, a second start returns false and OnCreateProject answers
  // RunActive. After Open the run ends with exactly one item.
  EXPECT_FALSE(project.StartImportFiles({dir / "a.jpg"}, "/"));
  EXPECT_EQ(project.OnCreateProject().outcome, CProject::CreateResult::Outcome::RunActive);
  window.Open();
  project.WaitForRun();
  EXPECT_EQ(project.items.size(), 1u);
}

TEST(ImportWorker, DestroyingTheProjectStopsTheImport) {
  TempDir dir;
  Lines paths;
  for (int i = 0; i < 30; ++i) {
    paths.push_back(dir / ("p" + std::to_string(i) + ".jpg"));
    WritePicture(paths.back(), 40, 30);
  }
  SlowWindow window;
  {
    CProject project;
    project.window = &window;
    ASSERT_TRUE(project.StartImportFiles(paths, "/"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Destroying the project at the brace must stop the worker early and still let it close with
  // SetBusy(false). Fewer progress reports than files shows that it stopped.
  EXPECT_EQ(window.Actions(), (Lines{"SetBusy(true)", "RefreshAlbumViews", "SetBusy(false)"}));
  EXPECT_LT(window.ProgressReports().size(), paths.size());
}

// ---- Metadata through the reduced decode ----

TEST(AddImage, CaptionAndCameraTextsSurviveTheReducedDecode) {
  TempDir dir;
  const std::string path = dir / "tagged.jpg";
  WritePicture(path, 1200, 1600);
  int status = 0;
  // exiftool must be installed. It writes a JPEG comment and the camera's make and model into the
  // file. With thumbnails on by default, these texts and the full width must come through
  // AddImage.
  testing_support::RunCommand(
      "exiftool -q -overwrite_original -Comment='Kommentar' -Make='Kamerabau' "
      "-Model='Modell 1' " +
          testing_support::ShellQuote(path),
      &status);
  ASSERT_EQ(status, 0);
  CProject project;
  ASSERT_TRUE(project.AddImage(path, "tagged.jpg", 80, 48, "/"));
  const CProjectItem& item = *project.items[0];
  EXPECT_EQ(item.caption, "Kommentar");
  EXPECT_EQ(item.exifMake, "Kamerabau");
  EXPECT_EQ(item.exifModel, "Modell 1");
  EXPECT_EQ(item.width, 1200);
}

// Size and metadata come from the bytes before the compressed data: libjpeg
// would read every scan of a progressive file for its header alone (minutes
// for a file of thousands of scans). A scan that cannot be read at all shows
// it: the library refuses the file, the import still reads its header. A file
// that ends before its first scan has no header to read.
TEST(AddImage, AProgressiveJpegsHeaderIsReadWithoutItsScans) {
  TempDir dir;
  const std::string path = dir / "progressive.jpg";
  {
    // The block frees the bitmap before exiftool rewrites the file. JPEG_PROGRESSIVE | 90 saves
    // progressively at quality 90.
    Bitmap picture(FreeImage_Allocate(1200, 900, 24));
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, picture.get(), path.c_str(), JPEG_PROGRESSIVE | 90));
  }
  int status = 0;
  // -n makes exiftool take Orientation=6 as the number itself. That value asks for a quarter turn
  // clockwise, which this program stores as 270, as RotateRight from 0 gives.
  testing_support::RunCommand("exiftool -q -overwrite_original -n -Comment='Kommentar' -Make='Kamerabau' "
                              "-Orientation=6 " + testing_support::ShellQuote(path),
                              &status);
  ASSERT_EQ(status, 0);
  std::string bytes = ReadBytes(path);
  const std::size_t firstScan = bytes.find("\xFF\xDA");
  const std::size_t secondScan = bytes.find("\xFF\xDA", firstScan + 2);
  ASSERT_NE(secondScan, std::string::npos);
  // In a start-of-scan segment, FF DA is followed by a 2-byte length and the component count, so
  // offset 5 is the first component selector.
  bytes[secondScan + 5] = '\x7F';  // the scan's first component: no component has that id
  WriteBytes(path, bytes);
  // FreeImage's own header-only load fails on this file, so the size and texts checked below must
  // come from the bytes before the scans.
  ASSERT_FALSE(Bitmap(FreeImage_Load(FIF_JPEG, path.c_str(), FIF_LOAD_NOPIXELS)));

  CProject project;
  project.listThumbnails = false;
  ASSERT_TRUE(project.AddImage(path, "progressive.jpg", 80, 48, "/")) << ReportText(project);
  const CProjectItem& item = *project.items[0];
  EXPECT_EQ(item.width, 1200);
  EXPECT_EQ(item.height, 900);
  EXPECT_EQ(item.caption, "Kommentar");
  EXPECT_EQ(item.exifMake, "Kamerabau");
  EXPECT_EQ(item.rotation, 270);

  // Cut before the first scan, the file is refused as an unreadable JPEG.
  WriteBytes(dir / "cut.jpg", bytes.substr(0, firstScan));
  EXPECT_FALSE(project.AddImage(dir / "cut.jpg", "cut.jpg", 80, 48, "/"));
  ASSERT_FALSE(project.importReport.Empty());
  EXPECT_EQ(project.importReport.Entries().back().reason.rfind("not added: the file is not a readable JPEG", 0), 0u)
      << "[" << project.importReport.Entries().back().reason << "]";
}
