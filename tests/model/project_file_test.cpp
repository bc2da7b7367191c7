// Project files: a saved project opens as it was and makes the same output; a
// damaged file is refused and changes nothing; a moved project folder still
// opens; a template that no longer exists keeps the values.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/create_command.h"
#include "model/project.h"
#include "support/output_tree.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// A name with an umlaut, quotes and a byte that is not UTF-8 (Latin-1 ü).
const std::string kOddName = "c \"q\" \xFC\xC3\xA4.png";

// The folders point into the source tree's resources, so the templates and project types come from
// there; GALVORA_SOURCE_DIR has to be defined by the build.
void UseResources(CProject& project) {
  project.appFolder = std::string(GALVORA_SOURCE_DIR) + "/";
  project.configFolder = project.appFolder + "resources/CONFIG/";
  project.draftsFolder = project.appFolder + "resources/DRAFTS/";
  project.ctrlFolder = project.appFolder + "resources/CTRL/";
}

// The project takes ownership, and the returned reference stays valid after later appends because
// each item lives on the heap.
CProjectItem& Append(CProject& project, std::unique_ptr<CProjectItem> item) {
  project.items.push_back(std::move(item));
  return *project.items.back();
}

// A real 40 × 30 picture is written at the path and its fields are filled in as an import would
// fill them; the model name carries quotes so that escaping gets tested.
CProjectItem& AddPicture(CProject& project, const std::string& parent, const std::string& path,
                         const std::string& caption) {
  WritePicture(path, 40, 30);
  auto item = std::make_unique<CProjectItem>();
  item->filePath = path;
  item->name = fs::path(path).filename().string();
  item->parentPath = parent;
  item->caption = caption;
  item->width = 40;
  item->height = 30;
  item->formatName = "JPEG Image Format";
  item->exifModel = "Kamera \"X\"";
  return Append(project, std::move(item));
}

void AddAlbum(CProject& project, const std::string& parent, const std::string& name, const std::string& caption) {
  CProject::SetCaption(&project.AddAlbum(parent, name), caption);
}

// Only the first occurrence is replaced; the ASSERT returns from this helper only, but the failure
// is still recorded for the test.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

class ProjectFile : public ::testing::Test {
 protected:
  // The picture library is loaded before any picture is written, and the recording window stands
  // in for the user interface.
  ProjectFile() {
    EnsureFreeImage();
    UseResources(project);
    project.window = &window;
    fs::create_directories(dir / "Projekt/Fotos/Urlaub");
    fs::create_directories(dir / "out");
  }

  // A project of a web album with slideshow, with every kind of value changed
  // from its default and pictures in nested albums.
  void FillProject() {
    project.SelectProjectType(7001);
    SelectSizePreset(project.imageSettings, SizeRow::C, 9);  // "320 x 240"
    project.imageSettings.quality = 90;
    project.imageSettings.filterIndex = 1;
    project.imageSettings.prefixB = "groß";
    project.imageSettings.watermarkPosition = 8;
    project.imageSettings.watermarkTransparency = 200;
    WritePicture(dir / "Projekt/zeichen.png", 16, 8);
    project.imageSettings.watermarkFile = dir / "Projekt/zeichen.png";
    project.projectSettings.backgroundColor = "#102030";
    project.projectSettings.fontFace = "Georgia";
    project.projectSettings.noJavaScript = true;
    SwitchCaptionOption(project.projectSettings, CaptionOption::Exif, true);
    project.iptcAuthor = "Jürgen Grün";
    project.iptcCaption = "<IMAGE>";
    project.jpegComment = "Kommentar";
    // The output of a run goes to out/Sommer.
    SetProjectFolder(project.createPage, dir / "out");
    OnProjectNameChanged(project.createPage, "Sommer");

    AddAlbum(project, "/", "Urlaub", "Am Meer");
    AddAlbum(project, "/Urlaub", "Tag 1", "");
    // The two albums come first, so the pictures sit at items[2], items[3] and items[4], the
    // indices later tests rely on.
    CProjectItem& first = AddPicture(project, "/", dir / "Projekt/Fotos/a.jpg", "Erstes");
    first.rotation = 90;
    CProjectItem& second = AddPicture(project, "/Urlaub", dir / "Projekt/Fotos/Urlaub/b.jpg", "Strand \"Süd\"");
    second.flipHorizontal = true;
    AddPicture(project, "/Urlaub/Tag 1", dir / ("Projekt/Fotos/Urlaub/" + kOddName), "ohne UTF-8");
  }

  // gtest evaluates the streamed reason only when the check fails, so front() is called only on a
  // non-empty report.
  void Run(CProject& which) {
    which.window = &window;
    ASSERT_EQ(which.OnCreateProject().outcome, CProject::CreateResult::Outcome::Started);
    which.WaitForRun();
    EXPECT_TRUE(which.report.Empty()) << which.report.Entries().front().reason;
  }

  TempDir dir;
  RecordingWindowActions window;
  CProject project;
};

TEST_F(ProjectFile, ReopenedProjectSavesTheSameFileAndMakesTheSameOutput) {
  FillProject();
  const std::string file = dir / "Projekt/urlaub.galvora";
  ASSERT_TRUE(project.SaveProjectFile(file).ok);
  Run(project);
  // The first output is moved aside so that the second run writes into a fresh out/Sommer and the
  // two trees can be compared.
  fs::rename(dir / "out/Sommer", dir / "out/first");

  CProject reopened;
  UseResources(reopened);
  const ProjectFileResult opened = reopened.OpenProjectFile(file);
  ASSERT_TRUE(opened.ok) << opened.message;
  EXPECT_TRUE(opened.missingFiles.empty());
  EXPECT_TRUE(opened.notes.empty());
  EXPECT_EQ(reopened.projectFilePath, file);
  // A freshly opened file counts as saved.
  EXPECT_FALSE(reopened.HasUnsavedChanges());

  ASSERT_EQ(reopened.items.size(), project.items.size());
  for (std::size_t i = 0; i < project.items.size(); ++i) {
    const CProjectItem& was = *project.items[i];
    const CProjectItem& is = *reopened.items[i];
    EXPECT_EQ(is.filePath, was.filePath);
    EXPECT_EQ(is.name, was.name);
    EXPECT_EQ(is.parentPath, was.parentPath);
    EXPECT_EQ(is.caption, was.caption);
    EXPECT_EQ(is.exifModel, was.exifModel);
    EXPECT_EQ(is.rotation, was.rotation);
    EXPECT_EQ(is.flipHorizontal, was.flipHorizontal);
    EXPECT_EQ(is.isAlbum, was.isAlbum);
  }
  EXPECT_EQ(reopened.imageSettings.widthC, 320);
  EXPECT_EQ(reopened.imageSettings.rowC.presetIndex, 9);
  EXPECT_EQ(reopened.iptcAuthor, "Jürgen Grün");

  const std::string again = dir / "Projekt/again.galvora";
  ASSERT_TRUE(reopened.SaveProjectFile(again).ok);
  // Saving the reopened project must give the very same bytes, so nothing is lost or reordered
  // between saving and opening.
  EXPECT_EQ(ReadBytes(again), ReadBytes(file));

  Run(reopened);
  const auto first = OutputTree(dir / "out/first");
  // More than 10 entries make sure the comparison is not between two near-empty trees.
  EXPECT_GT(first.size(), 10u);
  EXPECT_TRUE(first == OutputTree(dir / "out/Sommer"));
}

TEST_F(ProjectFile, BytesThatAreNotUtf8StayReadableAndExact) {
  FillProject();
  const std::string file = dir / "Projekt/p.galvora";
  ASSERT_TRUE(project.SaveProjectFile(file).ok);
  const std::string text = ReadBytes(file);
  // The byte that is not UTF-8 is written as %FC in a "bytes" field, the valid ä stays literal,
  // and the quotes are escaped; opening turns this back into the exact original bytes.
  EXPECT_NE(text.find("\"bytes\": \"c \\\"q\\\" %FCä.png\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Strand \\\"Süd\\\"\""), std::string::npos);

  CProject reopened;
  UseResources(reopened);
  ASSERT_TRUE(reopened.OpenProjectFile(file).ok);
  EXPECT_EQ(reopened.items.back()->name, kOddName);
  EXPECT_EQ(reopened.items.back()->filePath, dir / ("Projekt/Fotos/Urlaub/" + kOddName));
}

TEST_F(ProjectFile, MovedProjectFolderOpensWithItsPicturesAndListsWhatIsGone) {
  FillProject();
  ASSERT_TRUE(project.SaveProjectFile(dir / "Projekt/p.galvora").ok);
  fs::rename(dir / "Projekt", dir / "Verschoben");
  // Paths inside the project folder move with it, as the checks on a.jpg and the watermark show,
  // while the deleted picture keeps its old path and is listed as missing.
  fs::remove(dir / "Verschoben/Fotos/Urlaub/b.jpg");

  CProject moved;
  UseResources(moved);
  const ProjectFileResult opened = moved.OpenProjectFile(dir / "Verschoben/p.galvora");
  ASSERT_TRUE(opened.ok) << opened.message;
  EXPECT_EQ(moved.items[2]->filePath, dir / "Verschoben/Fotos/a.jpg");
  EXPECT_EQ(moved.imageSettings.watermarkFile, dir / "Verschoben/zeichen.png");
  // The missing picture stays an item, at the path it had.
  ASSERT_EQ(moved.items.size(), 5u);
  EXPECT_EQ(moved.items[3]->filePath, dir / "Projekt/Fotos/Urlaub/b.jpg");
  EXPECT_EQ(opened.missingFiles, std::vector<std::string>{dir / "Projekt/Fotos/Urlaub/b.jpg"});
  // Output still goes where it went: the create page's folder is not inside the project.
  EXPECT_EQ(moved.createPage.projectFolder, dir / "out/");
}

// Opened pictures are imported again, as an import takes files: what the file
// says of itself (size, type, list picture) comes from the file, what the user
// chose (caption, marks, order) from the project; a file that is no picture is
// left out and named, a picture that is gone stays as saved.
TEST_F(ProjectFile, OpenedPicturesAreImportedAgainKeepingWhatTheUserChose) {
  FillProject();
  ASSERT_TRUE(project.SaveProjectFile(dir / "Projekt/p.galvora").ok);
  std::string text = ReadBytes(dir / "Projekt/p.galvora");
  // The saved width is made wrong on purpose, to show that the new import takes the width from the
  // file (40) instead of from the project.
  Replace(text, "\"width\": 40", "\"width\": 4000");
  WriteBytes(dir / "Projekt/p.galvora", text);
  fs::remove(dir / "Projekt/Fotos/Urlaub/b.jpg");
  // The odd-named file now holds text, so the new import must drop it and name it in the import
  // report.
  WriteBytes(dir / "Projekt/Fotos/Urlaub/" + kOddName, "not a picture");

  CProject opened;
  UseResources(opened);
  opened.window = &window;
  ASSERT_TRUE(opened.OpenProjectFile(dir / "Projekt/p.galvora").ok);
  opened.ReimportOpenedPictures();
  // The two albums, a.jpg and the missing b.jpg remain, while the no-longer-picture is gone.
  ASSERT_EQ(opened.items.size(), 4u);
  const CProjectItem& first = *opened.items[2];
  EXPECT_EQ(first.filePath, dir / "Projekt/Fotos/a.jpg");
  EXPECT_EQ(first.caption, "Erstes");
  EXPECT_EQ(first.rotation, 90);
  EXPECT_EQ(first.width, 40);
  EXPECT_TRUE(first.thumbnail != nullptr);
  const CProjectItem& gone = *opened.items[3];
  EXPECT_EQ(gone.filePath, dir / "Projekt/Fotos/Urlaub/b.jpg");
  EXPECT_TRUE(gone.flipHorizontal);
  EXPECT_TRUE(gone.thumbnail == nullptr);
  const auto entries = opened.importReport.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].source, dir / ("Projekt/Fotos/Urlaub/" + kOddName));
  // rfind with position 0 checks that the reason starts with this text.
  EXPECT_EQ(entries[0].reason.rfind("not added: the file ", 0), 0u) << entries[0].reason;
  EXPECT_TRUE(opened.HasUnsavedChanges());
}

// A check that is cancelled leaves out what it did not check: a project holds
// only pictures taken as an import takes them.
TEST_F(ProjectFile, ACancelledCheckLeavesOutThePicturesItDidNotCheck) {
  FillProject();
  ASSERT_TRUE(project.SaveProjectFile(dir / "Projekt/p.galvora").ok);
  CProject opened;
  UseResources(opened);
  opened.window = &window;
  ASSERT_TRUE(opened.OpenProjectFile(dir / "Projekt/p.galvora").ok);
  // With cancel already set, no picture gets checked: all three albums stay, no picture stays,
  // each of the three gets a report entry, and the flag is cleared afterwards.
  opened.cancelRequested = true;
  opened.ReimportOpenedPictures();
  EXPECT_EQ(opened.AlbumPaths(), (std::vector<std::string>{"/", "/Urlaub", "/Urlaub/Tag 1"}));
  EXPECT_EQ(opened.items.size(), 2u);
  EXPECT_EQ(opened.importReport.Entries().size(), 3u);
  EXPECT_FALSE(opened.cancelRequested);
}

// Album names are cleaned as the album page cleans them and the paths below
// them follow; an album may come after the pictures and albums inside it.
TEST_F(ProjectFile, AlbumNamesAreCleanedAndTheirPicturesFollowThem) {
  const std::string file = dir / "albums.galvora";
  WritePicture(dir / "a.jpg", 40, 30);
  // The picture and the inner album come before their albums, the names hold ':' and '?' and
  // blanks around them, and two albums clean to the same name.
  WriteBytes(file, R"({"format": "Galvora-Projekt", "version": 1, "items": [
    {"filePath": "a.jpg", "parentPath": "/Reise: Rom/Tag?1"},
    {"isAlbum": true, "name": "Tag?1", "parentPath": "/Reise: Rom"},
    {"isAlbum": true, "name": " Reise: Rom ", "parentPath": "/"},
    {"isAlbum": true, "name": "Reise: Rom", "parentPath": "/"}]})");
  const ProjectFileResult opened = project.OpenProjectFile(file);
  ASSERT_TRUE(opened.ok) << opened.message;
  ASSERT_EQ(project.items.size(), 4u);
  // The characters are dropped and the blanks around them trimmed, so " Reise: Rom " becomes
  // "Reise Rom", and the parent paths below follow; both albums of that name are kept.
  EXPECT_EQ(project.items[0]->parentPath, "/Reise Rom/Tag1");
  EXPECT_EQ(project.items[1]->name, "Tag1");
  EXPECT_EQ(project.items[1]->parentPath, "/Reise Rom");
  EXPECT_EQ(project.items[2]->name, "Reise Rom");
  EXPECT_EQ(project.items[3]->name, "Reise Rom");
}

TEST_F(ProjectFile, TemplateThatNoLongerExistsKeepsTheValuesAndCreatesNothing) {
  const std::string file = dir / "old.galvora";
  WriteBytes(file, R"({"format": "Galvora-Projekt", "version": 1, "projectType": 1999,
    "imageSettings": {"widthA": 640, "heightA": 480, "quality": 95},
    "items": [{"filePath": "a.jpg", "caption": "Eins"}]})");
  WritePicture(dir / "a.jpg", 40, 30);
  const ProjectFileResult opened = project.OpenProjectFile(file);
  ASSERT_TRUE(opened.ok) << opened.message;
  // The one note names the unknown type; the type falls back to 0, the image values are kept, and
  // a create is then turned away with the caption for a missing project type.
  ASSERT_EQ(opened.notes.size(), 1u);
  EXPECT_NE(opened.notes[0].find("1999"), std::string::npos);
  EXPECT_EQ(project.projectType, 0);
  EXPECT_EQ(project.imageSettings.widthA, 640);
  EXPECT_EQ(project.imageSettings.quality, 95);
  ASSERT_EQ(project.items.size(), 1u);
  EXPECT_EQ(project.items[0]->filePath, dir / "a.jpg");
  EXPECT_EQ(project.items[0]->name, "a.jpg");
  EXPECT_EQ(project.items[0]->parentPath, "/");
  EXPECT_EQ(project.OnCreateProject().caption, engine::kNoProjectTypeCaption);
}

TEST_F(ProjectFile, ValuesTheTemplateLocksComeFromTheTemplate) {
  // 1001 locks the table and size A (400 x 300) and leaves size B open.
  const std::string file = dir / "locked.galvora";
  // Locked values from the file are replaced by the template's: width A 400, four columns, no
  // border, and the columns and rows fields disabled, while the open width B keeps 800.
  WriteBytes(file, R"({"format": "Galvora-Projekt", "version": 1, "projectType": 1001,
    "imageSettings": {"widthA": 20, "heightA": 10, "widthB": 800, "heightB": 600},
    "projectSettings": {"columns": 9, "tableBorder": 5}})");
  ASSERT_TRUE(project.OpenProjectFile(file).ok);
  EXPECT_EQ(project.imageSettings.widthA, 400);
  EXPECT_EQ(project.imageSettings.widthB, 800);
  EXPECT_EQ(project.projectSettings.columns, 4);
  EXPECT_EQ(project.projectSettings.tableBorder, 0);
  EXPECT_FALSE(project.projectSettings.columnsRowsEnabled);
}

TEST_F(ProjectFile, UnsavedChangesAreSeenUntilTheNextSave) {
  FillProject();
  // MarkUnchanged sets the point of comparison; a caption change or a rotation counts as a change,
  // and a save clears it again.
  project.MarkUnchanged();
  EXPECT_FALSE(project.HasUnsavedChanges());
  CProject::SetCaption(project.items[2].get(), "Anders");
  EXPECT_TRUE(project.HasUnsavedChanges());
  ASSERT_TRUE(project.SaveProjectFile(dir / "p.galvora").ok);
  EXPECT_FALSE(project.HasUnsavedChanges());
  project.RotateLeft(project.items[2].get());
  EXPECT_TRUE(project.HasUnsavedChanges());
}

TEST_F(ProjectFile, SaveThatFailsLeavesTheOldFileAndTheProjectsFile) {
  FillProject();
  ASSERT_TRUE(project.SaveProjectFile(dir / "p.galvora").ok);
  const std::string before = ReadBytes(dir / "p.galvora");
  fs::create_directories(dir / "ordner.galvora");
  // A folder in the way and a missing parent folder both fail with the message, while the project
  // keeps its old file path, the old file keeps its bytes and the folder stays.
  for (const std::string& target : {dir / "ordner.galvora", dir / "fehlt/p.galvora"}) {
    const ProjectFileResult saved = project.SaveProjectFile(target);
    EXPECT_FALSE(saved.ok) << target;
    EXPECT_NE(saved.message.find("kann nicht geschrieben werden"), std::string::npos) << saved.message;
  }
  EXPECT_EQ(project.projectFilePath, dir / "p.galvora");
  EXPECT_EQ(ReadBytes(dir / "p.galvora"), before);
  EXPECT_TRUE(fs::is_directory(dir / "ordner.galvora"));
}

// ---- Files that are refused ----

struct Refusal {
  // The name labels the trace and also names the damaged file.
  const char* name;
  // It writes the damaged file, given the target path and the valid project text.
  std::function<void(const std::string& path, const std::string& valid)> make;
  const char* expected;  // part of the message
};

// It writes the valid text with the first occurrence of `from` replaced; both strings are captured
// by value, so the function outlives its arguments.
std::function<void(const std::string&, const std::string&)> Edited(std::string from, std::string to) {
  return [from, to](const std::string& path, const std::string& valid) {
    std::string text = valid;
    Replace(text, from, to);
    WriteBytes(path, text);
  };
}

// The bytes are written as they are, and the valid text is ignored.
std::function<void(const std::string&, const std::string&)> Bytes(std::string bytes) {
  return [bytes](const std::string& path, const std::string&) { WriteBytes(path, bytes); };
}

TEST_F(ProjectFile, DamagedFilesAreRefusedWithTheirReasonAndChangeNothing) {
  FillProject();
  // The text for an empty path is what damaged files are made from; openText, made for the saved
  // path, is compared after each refusal to show that the project is untouched.
  const std::string valid = project.ProjectFileText("");
  ASSERT_TRUE(project.SaveProjectFile(dir / "open.galvora").ok);
  const std::string openText = project.ProjectFileText(project.projectFilePath);

  // Among the cases, 1e999 overflows a double and counts as damaged, "%F" is no complete byte
  // escape and fails on items[4], 100000 nested brackets are refused for their depth, and one
  // character more than kProjectTextLimit is refused for its length.
  const Refusal cases[] = {
      {"truncated", [](const std::string& path, const std::string& text) { WriteBytes(path, text.substr(0, text.size() / 2)); },
       "kein gültiger JSON-Text"},
      {"empty", Bytes(""), "kein gültiger JSON-Text"},
      {"not an object", Bytes("[1, 2]"), "kein JSON-Objekt"},
      {"another format", Bytes(R"({"format": "Etwas", "version": 1})"), "keine Galvora-Projektdatei"},
      {"no version", Bytes(R"({"format": "Galvora-Projekt"})"), "keine Formatversion"},
      {"newer version", Edited("\"version\": 1", "\"version\": 7"), "Format 7"},
      {"number as text", Edited("\"quality\": 90", "\"quality\": \"90\""), "imageSettings.quality muss eine ganze Zahl von 25 bis 100"},
      {"number out of range", Edited("\"quality\": 90", "\"quality\": 101"), "imageSettings.quality"},
      {"fraction", Edited("\"quality\": 90", "\"quality\": 90.5"), "imageSettings.quality"},
      {"huge number", Edited("\"quality\": 90", "\"quality\": 1e999"), "beschädigt"},
      {"text as number", Edited("\"caption\": \"Erstes\"", "\"caption\": 7"), "items[2].caption ist kein Text"},
      {"broken escape", Edited("%FC", "%F"), "items[4].filePath.path ist kein Text"},
      {"bool as number", Edited("\"noJavaScript\": true", "\"noJavaScript\": 1"), "noJavaScript muss true oder false"},
      {"items not a list", Edited("\"items\": [", "\"items\": {\"a\": ["), "beschädigt"},
      {"odd rotation", Edited("\"rotation\": 90", "\"rotation\": 45"), "0, 90, 180 oder 270"},
      {"album name with slash", Edited("\"name\": \"Urlaub\"", "\"name\": \"../x\""), "Albumname ohne /"},
      {"picture without file", Edited("\"filePath\": {", "\"was\": {"), "filePath fehlt"},
      {"text not UTF-8", Edited("Erstes", "Erst\xFC"), "kein gültiger JSON-Text"},
      {"nested too deep", Bytes(std::string(100000, '[') + std::string(100000, ']')), "verschachtelt"},
      {"long caption", Edited("\"Erstes\"", "\"" + std::string(kProjectTextLimit + 1, 'x') + "\""), "länger als"},
      {"100 MB string",
       [](const std::string& path, const std::string&) {
         // 100 << 20 is 104857600 bytes, refused for the file's size before anything else.
         WriteBytes(path, "{\"format\": \"" + std::string(100 << 20, 'x') + "\"}");
       },
       "größer als"},
  };
  for (const Refusal& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    // Each case gets its own file, named after the case.
    const std::string path = dir / (std::string(refusal.name) + ".galvora");
    refusal.make(path, valid);
    const ProjectFileResult opened = project.OpenProjectFile(path);
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.message.find(refusal.expected), std::string::npos) << opened.message;
    EXPECT_EQ(project.ProjectFileText(project.projectFilePath), openText);
    EXPECT_EQ(project.projectFilePath, dir / "open.galvora");
    EXPECT_FALSE(project.HasUnsavedChanges());
  }
}

TEST_F(ProjectFile, PathsThatAreNoProjectFileAreRefused) {
  fs::create_directories(dir / "ordner.galvora");
  ASSERT_EQ(mkfifo((dir / "fifo.galvora").c_str(), 0600), 0);
  WriteBytes(dir / "datei", "x");
  // A folder, a FIFO, a missing file and a path below a regular file each get their own reason.
  const std::pair<std::string, const char*> cases[] = {
      {dir / "ordner.galvora", "ist ein Ordner"},
      {dir / "fifo.galvora", "keine gewöhnliche Datei"},
      {dir / "fehlt.galvora", "gibt es nicht"},
      {dir / "datei/p.galvora", "kann nicht gelesen werden"},
  };
  for (const auto& [path, expected] : cases) {
    const ProjectFileResult opened = project.OpenProjectFile(path);
    EXPECT_FALSE(opened.ok) << path;
    EXPECT_NE(opened.message.find(expected), std::string::npos) << opened.message;
  }
  if (geteuid() == 0) return;  // root reads files without read permission
  WriteBytes(dir / "geheim.galvora", "{}");
  // Taking every permission away makes the file unreadable for any user but root.
  chmod((dir / "geheim.galvora").c_str(), 0);
  EXPECT_NE(project.OpenProjectFile(dir / "geheim.galvora").message.find("kann nicht gelesen werden"),
            std::string::npos);
}

}  // namespace
