// The run's pictures converted in worker processes: the same files as in one
// process, whatever the number of workers; damaged files that crash or hang a
// decoder cost their picture only; cancel leaves no half file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "imaging/orientation.h"
#include "imaging/picture_extent.h"
#include "platform/regular_file.h"
#include "tests/engine/picture_checks.h"
#include "tests/engine/project_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace picture_checks;
using engine_fixture::AddAlbumItem;
using engine_fixture::AddImageItem;
using testing_support::ReadBytes;
using testing_support::RecordingWindowActions;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::WriteBytes;

const std::string kWorker = GALVORA_BINARY_DIR "/galvora-worker";
const std::string kTestWorker = GALVORA_BINARY_DIR "/galvora-worker-test";
const std::string kHostile = GALVORA_SOURCE_DIR "/tests/fixtures/hostile/";

// Every file below `folder` with its bytes, by relative path.
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
  }
  return files;
}

// A damaged file made to hold all the data its header promises, so that it
// reaches its decoder instead of being refused before.
void PadToPromisedLength(const std::string& path, FREE_IMAGE_FORMAT format) {
  const std::optional<PictureExtent> promised = PromisedExtent(platform::RegularFile(path), format);
  ASSERT_TRUE(promised);
  fs::resize_file(path, promised->bytes);
}

class WorkerPool : public ::testing::Test, public PipelineProject {
 protected:
  void SetUp() override {
    project.window = &window;
    project.settings.storageFolder = "images";
    project.settings.watermarkFile = dir / "mark.png";
    project.settings.watermarkPosition = 8;
    project.settings.watermarkSize = 30;
    project.settings.widthA = 160, project.settings.heightA = 120;
    project.settings.widthB = 9999, project.settings.heightB = 9999;
    project.settings.widthC = 400, project.settings.heightC = 300;
    project.iptcCaption = "<IMAGE>";
    testing_support::WritePicture(dir / "mark.png", 64, 32);
  }

  // A folder of pictures of several types, marks and names.
  void AddMixedPictures() {
    fs::create_directories(dir / "in");
    const struct {
      const char* name;
      int width, height, rotation;
    } pictures[] = {{"a.jpg", 1600, 1200, 0},   {"b.png", 300, 500, 90},     {"c.tif", 640, 480, 180},
                    {"d e\nf.jpg", 1200, 1600, 270}, {"g.bmp", 200, 150, 0}, {"h.gif", 320, 240, 0},
                    {"Grüße.jpg", 2000, 1000, 90},  {"i.psd", 120, 90, 0}};
    AddAlbumItem(project, "/", "Album");
    for (const auto& picture : pictures) {
      CProjectItem& item = AddImageItem(project, "/Album", dir / ("in/" + std::string(picture.name)), picture.width, picture.height);
      item.rotation = picture.rotation;
      item.caption = std::string("Bild ") + picture.name;
    }
  }

  bool Produce(const std::string& folder) {
    fs::create_directories(folder);
    project.settings.projectPath = folder;
    if (project.pool.program.empty()) project.PrepareWatermark();  // workers read their own
    for (auto& item : project.items) item->outputFiles.clear();
    const bool complete = project.ProduceSizes(folder, {{160, 120, "gvra", "A"}, {9999, 9999, "gvrb", "B"},
                                                        {400, 300, "gvrc", "C"}});
    project.ReleaseWatermark();
    return complete;
  }

  RecordingWindowActions window;
};

TEST_F(WorkerPool, TheSameFilesWithOneWorkerFourWorkersOrNone) {
  AddMixedPictures();
  ASSERT_TRUE(Produce(dir / "inside"));
  EXPECT_TRUE(project.report.Empty()) << ReportText();
  const auto expected = Tree(dir / "inside");
  ASSERT_EQ(expected.size(), 3u * 8u);

  for (const int workers : {1, 4}) {
    project.pool = {.program = kWorker, .workers = workers, .memoryMegabytes = 2048, .secondsPerPicture = 60};
    const std::string folder = dir / ("pool" + std::to_string(workers));
    RecordingWindowActions window;
    project.window = &window;
    ASSERT_TRUE(Produce(folder)) << workers << "\n" << ReportText();
    EXPECT_TRUE(project.report.Empty()) << ReportText();
    const auto files = Tree(folder);
    EXPECT_EQ(files.size(), expected.size()) << workers;
    for (const auto& [name, bytes] : expected) {
      EXPECT_TRUE(files.count(name) && files.at(name) == bytes) << workers << " workers: " << name;
    }
    // Progress counts the images as they are finished, each once.
    const auto reports = window.ProgressReports();
    ASSERT_EQ(reports.size(), 8u) << workers;
    for (std::size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].index, static_cast<int>(i) + 1);
  }
}

TEST_F(WorkerPool, CrashingAndHangingFilesCostOnlyTheirPicture) {
  fs::create_directories(dir / "in");
  const std::string names[] = {"good1.jpg", "psd-segv.psd", "good2.png", "crash-trigger.jpg",
                               "psd-heap-abort.psd", "hang-trigger.jpg", "good3.jpg"};
  for (const std::string& name : names) {
    const std::string path = dir / ("in/" + name);
    if (name.rfind("psd-", 0) == 0) {
      fs::copy_file(kHostile + name, path);
      if (name == "psd-segv.psd") PadToPromisedLength(path, FIF_PSD);  // crashes its decoder even so
      AddImageItem(project, "/", path, 64, 48, false);
    } else {
      AddImageItem(project, "/", path, 640, 480);
    }
  }
  // A short limit, so that the hanging picture is given up soon.
  project.pool = {.program = kTestWorker, .workers = 2, .memoryMegabytes = 2048, .secondsPerPicture = 1};
  EXPECT_FALSE(Produce(dir / "out"));

  std::map<std::string, int> problems;
  for (const ReportEntry& entry : Report()) ++problems[fs::path(entry.source).filename().string()];
  for (const std::string& name : names) {
    const bool good = name.rfind("good", 0) == 0;
    // A picture given up costs all of its sizes; a decoder that fails
    // cleanly (out of its memory) costs the resized ones, the copy is made.
    if (good) {
      EXPECT_EQ(problems[name], 0) << name << "\n" << ReportText();
    } else {
      EXPECT_GE(problems[name], 2) << name << "\n" << ReportText();
    }
  }
  for (const auto& entry : fs::recursive_directory_iterator(dir / "out")) {
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
  for (const std::string number : {"00000", "00002", "00006"}) {
    EXPECT_TRUE(Load(dir / ("out/images/gvra" + number + ".jpg"))) << number;
    EXPECT_TRUE(Load(dir / ("out/images/gvrc" + number + ".jpg"))) << number;
  }
  for (const std::string number : {"00001", "00003", "00004", "00005"}) {
    EXPECT_FALSE(fs::exists(dir / ("out/images/gvra" + number + ".jpg"))) << number;
  }
  const std::string reasons = ReportText();
  EXPECT_NE(reasons.find("damaged or not supported"), std::string::npos) << reasons;
  EXPECT_NE(reasons.find("was given up"), std::string::npos) << reasons;
  for (const ReportEntry& entry : Report()) {
    if (entry.notice) continue;
    EXPECT_EQ(entry.kind, ReportKind::Damaged) << entry.source << ": " << entry.reason;
  }
  EXPECT_EQ(window.ProgressReports().size(), 7u);
}

// A worker is replaced after any picture it reported a problem with, so that
// damage a decoder left behind (here a process that a poisoned picture set to
// crash on the next one) is never blamed on the next picture. What workers
// print (libtiff's lines about every TIFF, a crash's last words) goes into the
// report or nowhere, never to the terminal.
TEST_F(WorkerPool, AfterAProblemTheNextPictureStartsInAFreshWorker) {
  fs::create_directories(dir / "in");
  WriteBytes(dir / "in/a-poison-trigger.jpg", "kein Bild");
  AddImageItem(project, "/", dir / "in/a-poison-trigger.jpg", 64, 48, false);
  AddImageItem(project, "/", dir / "in/b.jpg", 640, 480);
  AddImageItem(project, "/", dir / "in/c-crash-trigger.jpg", 640, 480);
  AddImageItem(project, "/", dir / "in/d.tif", 640, 480);
  project.pool = {.program = kTestWorker, .workers = 1, .memoryMegabytes = 2048, .secondsPerPicture = 10};
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Produce(dir / "out"));
  const std::string printed = ::testing::internal::GetCapturedStderr();

  std::map<std::string, std::vector<std::string>> reasons;
  for (const ReportEntry& entry : Report()) reasons[fs::path(entry.source).filename()].push_back(entry.reason);
  EXPECT_EQ(reasons.size(), 2u) << ReportText();
  for (const std::string& reason : reasons["a-poison-trigger.jpg"]) {
    // Size B, the byte copy, refuses a file that is no picture before copying.
    const bool copyRefused = reason.find("it was not copied") != std::string::npos;
    EXPECT_TRUE(copyRefused || reason.find("is not a readable JPEG") != std::string::npos) << reason;
  }
  ASSERT_FALSE(reasons["c-crash-trigger.jpg"].empty()) << ReportText();
  for (const std::string& reason : reasons["c-crash-trigger.jpg"]) {
    EXPECT_NE(reason.find("its decoder crashed (Segmentation fault): test trigger: crash"), std::string::npos) << reason;
  }
  for (const std::string number : {"00001", "00003"}) {
    EXPECT_TRUE(Load(dir / ("out/images/gvra" + number + ".jpg"))) << number;
  }
  EXPECT_EQ(printed.find("test trigger"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("TIFF"), std::string::npos) << printed;
}

// Stops after the first finished picture: the others that were running are
// finished, nothing new starts, and no temporary or half file is left.
class StopAtFirstPicture : public RecordingWindowActions {
 public:
  explicit StopAtFirstPicture(CProject& project) : project_(project) {}
  void ReportProgress(const Progress& progress) override {
    RecordingWindowActions::ReportProgress(progress);
    project_.RequestCancel();
  }

 private:
  CProject& project_;
};

TEST_F(WorkerPool, CancelLeavesNoTemporaryOrHalfPicture) {
  StopAtFirstPicture stopper(project);
  project.window = &stopper;
  fs::create_directories(dir / "in");
  for (int i = 0; i < 12; ++i) AddImageItem(project, "/", dir / ("in/p" + std::to_string(i) + ".jpg"), 1600, 1200);
  project.pool = {.program = kWorker, .workers = 4, .memoryMegabytes = 2048, .secondsPerPicture = 60};
  EXPECT_FALSE(Produce(dir / "out"));

  EXPECT_LE(stopper.ProgressReports().size(), 4u);
  int written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "out")) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    if (!entry.is_regular_file() || entry.path().extension() != ".jpg") continue;
    ++written;
    EXPECT_TRUE(Load(entry.path())) << name;
  }
  EXPECT_GE(written, 3);
  EXPECT_LT(written, 3 * 12);
}

TEST_F(WorkerPool, AMissingWorkerProgramIsReportedForEveryPicture) {
  fs::create_directories(dir / "in");
  AddImageItem(project, "/", dir / "in/a.jpg", 64, 48);
  AddImageItem(project, "/", dir / "in/b.jpg", 64, 48);
  project.pool = {.program = dir / "no-such-worker", .workers = 2, .memoryMegabytes = 2048, .secondsPerPicture = 60};
  EXPECT_FALSE(Produce(dir / "out"));
  EXPECT_EQ(Report().size(), 2u * 3u) << ReportText();
  for (const ReportEntry& entry : Report()) EXPECT_EQ(entry.kind, ReportKind::Other) << "the pictures are not at fault";
  EXPECT_EQ(window.ProgressReports().size(), 2u);
}

// The watermark is read by a worker too: one that crashes its reader costs the
// watermark, not the pictures, and its problems are reported once however
// many workers there are.
TEST_F(WorkerPool, AWatermarkIsReadInAWorkerAndReportedOnce) {
  fs::create_directories(dir / "in");
  testing_support::WritePicture(dir / "crash-trigger.png", 64, 32);
  WriteBytes(dir / "mark.txt", "kein Bild");
  const struct {
    const char* watermark;
    const char* reason;
    ReportKind kind;
  } cases[] = {{"crash-trigger.png", "watermark not used: the file is damaged or not supported", ReportKind::Damaged},
               {"mark.txt", "watermark not used: the file type is not recognised", ReportKind::Other}};
  for (int i = 0; i < 4; ++i) AddImageItem(project, "/", dir / ("in/p" + std::to_string(i) + ".jpg"), 640, 480);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.watermark);
    project.report.Clear();
    project.settings.watermarkFile = dir / c.watermark;
    project.pool = {.program = kTestWorker, .workers = 2, .memoryMegabytes = 2048, .secondsPerPicture = 10};
    EXPECT_TRUE(Produce(dir / ("out-" + std::string(c.watermark))));
    ASSERT_EQ(Report().size(), 1u) << ReportText();
    EXPECT_EQ(Report()[0].source, dir / c.watermark);
    EXPECT_EQ(Report()[0].reason.rfind(c.reason, 0), 0u) << Report()[0].reason;
    EXPECT_EQ(Report()[0].kind, c.kind);
    for (const char* name : {"gvra00003.jpg", "gvrb00003.jpg", "gvrc00003.jpg"}) {
      EXPECT_TRUE(Load(dir / ("out-" + std::string(c.watermark) + "/images/" + name))) << name;
    }
  }
}

// The import's list thumbnails come from a worker too: the same thumbnail as
// made in this process, and a file that crashes or hangs its decoder is
// refused with a reason instead of taking the window with it.
TEST_F(WorkerPool, ImportThumbnailsAreMadeInAWorker) {
  fs::create_directories(dir / "in");
  testing_support::WritePicture(dir / "in/good.jpg", 640, 480);
  testing_support::WritePicture(dir / "in/good.png", 300, 500);
  for (const char* name : {"psd-segv.psd", "psd-heap-abort.psd"}) {
    fs::copy_file(kHostile + name, dir / ("in/" + std::string(name)));
  }
  testing_support::WritePicture(dir / "in/crash-trigger.jpg", 64, 48);
  testing_support::WritePicture(dir / "in/hang-trigger.jpg", 64, 48);

  CProject inProcess;
  CProject isolated;
  isolated.pool = {.program = kTestWorker, .workers = 1, .memoryMegabytes = 2048, .secondsPerPicture = 1};
  for (const char* name : {"good.jpg", "psd-segv.psd", "crash-trigger.jpg", "psd-heap-abort.psd",
                           "hang-trigger.jpg", "good.png"}) {
    isolated.AddImage(dir / ("in/" + std::string(name)), name, 80, 48, "/");
  }
  for (const char* name : {"good.jpg", "good.png"}) inProcess.AddImage(dir / ("in/" + std::string(name)), name, 80, 48, "/");

  ASSERT_EQ(isolated.items.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const FIBITMAP* expected = inProcess.items[i]->thumbnail.get();
    FIBITMAP* made = isolated.items[i]->thumbnail.get();
    ASSERT_TRUE(made && expected);
    ASSERT_EQ(FreeImage_GetWidth(made), 80u);
    ASSERT_EQ(FreeImage_GetHeight(made), 48u);
    for (unsigned y = 0; y < 48; ++y) {
      EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(made, y),
                            FreeImage_GetScanLine(const_cast<FIBITMAP*>(expected), y), 80 * 4), 0)
          << isolated.items[i]->name << " line " << y;
    }
  }
  std::map<std::string, std::string> refused;
  for (const ReportEntry& entry : isolated.importReport.Entries()) {
    refused[fs::path(entry.source).filename()] = entry.reason;
    EXPECT_EQ(entry.kind, ReportKind::Damaged) << entry.source;
  }
  EXPECT_EQ(refused.size(), 4u);
  EXPECT_EQ(refused["crash-trigger.jpg"].rfind("not added: the file is damaged or not supported", 0), 0u)
      << refused["crash-trigger.jpg"];
  EXPECT_NE(refused["hang-trigger.jpg"].find("given up"), std::string::npos) << refused["hang-trigger.jpg"];
  EXPECT_EQ(refused.count("psd-segv.psd"), 1u);
  EXPECT_EQ(refused.count("psd-heap-abort.psd"), 1u);

  // Without a worker to read it, a good file is left out but not called damaged.
  CProject stranded;
  stranded.pool = {.program = dir / "no-such-worker", .workers = 1, .memoryMegabytes = 2048, .secondsPerPicture = 1};
  EXPECT_FALSE(stranded.AddImage(dir / "in/good.jpg", "good.jpg", 80, 48, "/"));
  ASSERT_EQ(stranded.importReport.Entries().size(), 1u);
  EXPECT_EQ(stranded.importReport.Entries()[0].kind, ReportKind::Skipped);
}

// An import in a worker reads what an import in this process reads: size,
// type, captions, camera texts and the marks of the EXIF orientation. The list
// thumbnail comes from the EXIF thumbnail where that shows the whole picture
// large enough (drawn green here, unlike the white photo), else from the
// photo; marks changed later are drawn by the worker too.
TEST_F(WorkerPool, ImportsInAWorkerReadTheSameFactsAndUseAFittingExifThumbnail) {
  fs::create_directories(dir / "in");
  Save(SolidPicture(160, 120, {20, 200, 20}).get(), dir / "green-4x3.jpg", 90);
  Save(SolidPicture(40, 30, {20, 200, 20}).get(), dir / "green-small.jpg", 90);
  const struct {
    const char* name;
    int width, height;
    const char* embedded;  // EXIF thumbnail, if any
    bool fromEmbedded;
  } photos[] = {{"fitting.jpg", 640, 480, "green-4x3.jpg", true},
                {"other-shape.jpg", 600, 400, "green-4x3.jpg", false},
                {"too-small.jpg", 640, 480, "green-small.jpg", false},
                {"none.jpg", 640, 480, nullptr, false}};
  for (const auto& photo : photos) {
    const std::string path = dir / ("in/" + std::string(photo.name));
    Save(SolidPicture(photo.width, photo.height, {255, 255, 255}).get(), path, 90);
    std::string tags = " -n -Orientation=6 -Make=Kamera -DateTimeOriginal='2025:07:01 10:00:00'"
                       " -ImageDescription='Am Strand' -IPTC:Caption-Abstract='Möwen über dem Meer'";
    if (photo.embedded) tags += " '-ThumbnailImage<=" + (dir / std::string(photo.embedded)) + "'";
    int status = -1;
    const std::string output = RunCommand("exiftool -q -overwrite_original" + tags + " " + ShellQuote(path), &status);
    ASSERT_EQ(status, 0) << output;
  }

  CProject inProcess;
  CProject isolated;
  isolated.pool = {.program = kWorker, .workers = 1, .memoryMegabytes = 2048, .secondsPerPicture = 10};
  for (CProject* project : {&inProcess, &isolated}) {
    project->projectSettings.captionFromIptc = false;
    project->projectSettings.captionFromExif = true;
    for (const auto& photo : photos) ASSERT_TRUE(project->AddImage(dir / ("in/" + std::string(photo.name)), photo.name, 80, 48, "/"));
  }
  for (std::size_t i = 0; i < std::size(photos); ++i) {
    SCOPED_TRACE(photos[i].name);
    const CProjectItem& expected = *inProcess.items[i];
    const CProjectItem& read = *isolated.items[i];
    EXPECT_EQ(read.width, expected.width);
    EXPECT_EQ(read.height, expected.height);
    EXPECT_EQ(read.formatName, expected.formatName);
    EXPECT_EQ(read.caption, "Am Strand");
    EXPECT_EQ(read.exifMake, expected.exifMake);
    EXPECT_EQ(read.exifDateTime, expected.exifDateTime);
    EXPECT_EQ(read.rotation, 270);
    EXPECT_EQ((ItemMarks{read.rotation, read.flipHorizontal, read.flipVertical}),
              (ItemMarks{expected.rotation, expected.flipHorizontal, expected.flipVertical}));
    ASSERT_TRUE(read.thumbnail);
    const Colour middle = PixelAt(read.thumbnail.get(), 40, 24);
    EXPECT_EQ(middle.g > 150 && middle.r < 100, photos[i].fromEmbedded)
        << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
  }

  // Marks changed on the album page: the worker draws the turned thumbnail as
  // this process would.
  inProcess.RotateLeft(inProcess.items[3].get());
  isolated.RotateLeft(isolated.items[3].get());
  inProcess.RemakeListThumbnails({inProcess.items[3].get()});
  isolated.RemakeListThumbnails({isolated.items[3].get()});
  FIBITMAP* turned = isolated.items[3]->thumbnail.get();
  ASSERT_TRUE(turned && inProcess.items[3]->thumbnail);
  for (unsigned y = 0; y < 48; ++y) {
    EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(turned, y), FreeImage_GetScanLine(inProcess.items[3]->thumbnail.get(), y),
                          80 * 4), 0)
        << "line " << y;
  }
}

}  // namespace
