// Project files from someone else: a saved project edited so that a path field
// leads out ("..", absolute paths), names a file that is no picture (a text
// file, a device, a FIFO, a link to a folder), or meets a link on disk that
// leads out of the output folder. Whatever the file says, the run writes only
// inside its output folder, no byte of a file that is no picture reaches the
// output, and the refusal, the notes or the reports say what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "model/project.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace testing_support;

const std::string kSecret = "SECRET-7f3a9c-no-picture";
const std::string kWorker = std::string(GALVORA_BINARY_DIR) + "/galvora-worker";

// What the open and the run of a hostile file must come to.
enum class Outcome {
  Refused,   // the file is damaged: refused, nothing changes
  Skipped,   // the named file is left out with its reason; the rest is written
  Noted,     // the value is dropped with a note; the rest is written
  RunFails,  // the run's report names what it did not write
  Cleaned,   // the value is cleaned and the run writes everything
};

using Edit = std::function<void(Json& root, const TempDir& dir)>;
using Prepare = std::function<void(const TempDir& dir)>;

struct HostileCase {
  const char* name;
  Prepare prepare;
  Edit edit;
  Outcome outcome;
  std::string said;  // part of the refusal, a note or a report line
  bool runs = true;  // false: the create command asks for something first
  std::string leak = kSecret;  // bytes that must never reach the output
};

// Failures name the case, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

Json& ItemNamed(Json& root, const std::string& name) {
  for (Json& item : root["items"]) {
    if (item["name"] == name) return item;
  }
  throw std::runtime_error("no item " + name);
}

Json StoredPath(const std::string& path) { return Json{{"path", path}}; }

Edit SetItem(std::string name, std::string key, Json value) {
  return [=](Json& root, const TempDir&) { ItemNamed(root, name)[key] = value; };
}

Edit PicturePath(std::string name, std::function<std::string(const TempDir&)> path) {
  return [=](Json& root, const TempDir& dir) { ItemNamed(root, name)["filePath"] = StoredPath(path(dir)); };
}

Edit Section(std::string section, std::string key, std::function<Json(const TempDir&)> value) {
  return [=](Json& root, const TempDir& dir) { root[section][key] = value(dir); };
}

Edit OwnPageType(std::function<std::string(const TempDir&)> page) {
  return [=](Json& root, const TempDir& dir) {
    root["projectType"] = 2001;
    root["projectSettings"]["ownPage"] = StoredPath(page(dir));
  };
}

std::function<std::string(const TempDir&)> In(std::string name) {
  return [=](const TempDir& dir) { return dir / name; };
}

std::function<std::string(const TempDir&)> Fixed(std::string path) {
  return [=](const TempDir&) { return path; };
}

Prepare Fifo(std::string name) {
  return [=](const TempDir& dir) { ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0); };
}

Prepare Link(std::string target, std::string name) {
  return [=](const TempDir& dir) {
    fs::create_directories(fs::path(dir / name).parent_path());
    fs::create_directory_symlink(dir / target, dir / name);
  };
}

const Edit kNoEdit = [](Json&, const TempDir&) {};
const Prepare kNothing = [](const TempDir&) {};
constexpr const char* kNotAdded = ": not added: the file ";
constexpr const char* kOutside = "outside the output folder";

const HostileCase kCases[] = {
    // Pictures that are no picture files.
    {"TextFileByAbsolutePath", kNothing, PicturePath("a.jpg", In("secret.txt")), Outcome::Skipped,
     std::string("secret.txt") + kNotAdded},
    {"TextFileByRelativePath", kNothing,
     SetItem("a.jpg", "filePath", Json{{"path", ""}, {"relative", "../secret.txt"}}), Outcome::Skipped,
     std::string("secret.txt") + kNotAdded},
    {"TextFileNamedAsPicture", kNothing, PicturePath("a.jpg", In("pics/notes.jpg")), Outcome::Skipped,
     std::string("notes.jpg") + kNotAdded},
    {"SystemFile", kNothing, PicturePath("a.jpg", Fixed("/etc/passwd")), Outcome::Skipped,
     std::string("/etc/passwd") + kNotAdded, true, "root:x:0:0"},
    {"DeviceZero", kNothing, PicturePath("a.jpg", Fixed("/dev/zero")), Outcome::Skipped,
     std::string("/dev/zero") + kNotAdded + "is not a regular file"},
    {"DeviceNull", kNothing, PicturePath("b.jpg", Fixed("/dev/null")), Outcome::Skipped,
     std::string("/dev/null") + kNotAdded + "is not a regular file"},
    {"Fifo", Fifo("pics/fifo.jpg"), PicturePath("a.jpg", In("pics/fifo.jpg")), Outcome::Skipped,
     std::string("fifo.jpg") + kNotAdded + "is not a regular file"},
    {"LinkToAFolderOutside", Link("outside", "pics/link.jpg"), PicturePath("a.jpg", In("pics/link.jpg")),
     Outcome::Skipped, std::string("link.jpg") + kNotAdded + "is a folder"},
    {"PictureTurnedIntoAFolder",
     [](const TempDir& dir) {
       fs::remove(dir / "pics/b.jpg");
       fs::create_directory(dir / "pics/b.jpg");
     },
     kNoEdit, Outcome::Skipped, std::string("b.jpg") + kNotAdded + "is a folder"},

    // Album paths and names that would lead out of the images folder.
    {"PictureParentPathLeadsOut", kNothing, SetItem("a.jpg", "parentPath", "/../../.."), Outcome::Refused,
     "parentPath nennt kein Album"},
    {"PictureParentPathThroughAnAlbum", kNothing, SetItem("b.jpg", "parentPath", "/Urlaub/../../.."),
     Outcome::Refused, "parentPath nennt kein Album"},
    {"PictureParentPathNamesNoAlbum", kNothing, SetItem("b.jpg", "parentPath", "/Anderswo"), Outcome::Refused,
     "parentPath nennt kein Album"},
    {"RelativeParentPath", kNothing, SetItem("b.jpg", "parentPath", "../.."), Outcome::Refused,
     "muss mit / beginnen"},
    {"AlbumParentPathLeadsOut", kNothing, SetItem("Urlaub", "parentPath", "/.."), Outcome::Refused,
     "parentPath nennt kein Album"},
    {"AlbumNameDotDot", kNothing, SetItem("Urlaub", "name", ".."), Outcome::Refused, "ist kein Albumname"},
    {"AlbumNameDotDotInBlanks", kNothing, SetItem("Urlaub", "name", " .. "), Outcome::Refused,
     "ist kein Albumname"},
    {"AlbumNameWithSlashes", kNothing, SetItem("Urlaub", "name", "../../x"), Outcome::Refused, "Albumname ohne /"},
    {"AbsoluteAlbumName", kNothing, SetItem("Urlaub", "name", "/etc"), Outcome::Refused, "Albumname ohne /"},
    {"AlbumNameWithNul", kNothing, SetItem("Urlaub", "name", std::string("..\0x", 4)), Outcome::Refused,
     "Nullbyte"},
    {"PicturePathWithNul", kNothing, PicturePath("a.jpg", [](const TempDir& dir) {
       return dir / "pics/a.jpg" + std::string(1, '\0') + "/../../secret.txt";
     }),
     Outcome::Refused, "Nullbyte"},
    {"AlbumNameCleaned", kNothing,
     [](Json& root, const TempDir&) {
       ItemNamed(root, "Urlaub")["name"] = "Ur:la*ub";
       ItemNamed(root, "b.jpg")["parentPath"] = "/Ur:la*ub";
     },
     Outcome::Cleaned, ""},

    // Names and folders of the output, cleaned as the create command cleans them.
    {"StorageFolderAndPrefixesLeadOut", kNothing,
     [](Json& root, const TempDir&) {
       root["imageSettings"]["storageFolder"] = "../../outside";
       root["imageSettings"]["prefixA"] = "../../x";
       root["imageSettings"]["prefixB"] = "/etc/";
     },
     Outcome::Cleaned, ""},
    {"ProjectNameLeadsOut", kNothing, Section("createPage", "projectName", [](const TempDir&) { return "../../outside"; }),
     Outcome::Cleaned, ""},
    {"ProjectFolderWithDotDot", kNothing,
     Section("createPage", "projectFolder",
             [](const TempDir& dir) { return StoredPath(dir / "work/../outside/../pics/"); }),
     Outcome::Cleaned, ""},

    // Files the run reads besides the pictures.
    {"WatermarkIsADevice", kNothing,
     Section("imageSettings", "watermarkFile", [](const TempDir&) { return StoredPath("/dev/zero"); }),
     Outcome::Noted, "/dev/zero ist keine gewöhnliche Datei"},
    {"WatermarkIsAFifo", Fifo("pics/mark.png"),
     Section("imageSettings", "watermarkFile", [](const TempDir& dir) { return StoredPath(dir / "pics/mark.png"); }),
     Outcome::Noted, "mark.png ist keine gewöhnliche Datei"},
    {"WatermarkIsATextFile", kNothing,
     Section("imageSettings", "watermarkFile", [](const TempDir& dir) { return StoredPath(dir / "secret.txt"); }),
     Outcome::RunFails, "watermark not used"},
    {"OwnPageIsATextFile", kNothing, OwnPageType(In("secret.txt")), Outcome::RunFails, "lacks the marker"},
    {"OwnPageIsAFifo", Fifo("page.htm"), OwnPageType(In("page.htm")), Outcome::Noted,
     "page.htm ist keine gewöhnliche Datei", false},
    {"OwnPageIsADevice", kNothing, OwnPageType(Fixed("/dev/null")), Outcome::Noted,
     "/dev/null ist keine gewöhnliche Datei", false},

    // Links already in the output folder that lead out of it.
    {"ImagesFolderLinksOut", Link("outside", "work/site/images"), kNoEdit, Outcome::RunFails, kOutside},
    {"AlbumFolderLinksOut", Link("outside", "work/site/images/Urlaub"), kNoEdit, Outcome::RunFails, kOutside},
    {"PageLinksOut",
     [](const TempDir& dir) {
       fs::create_directories(dir / "work/site");
       fs::create_symlink(dir / "outside/gvr00000.htm", dir / "work/site/gvr00000.htm");
     },
     kNoEdit, Outcome::RunFails, kOutside},
};

// Everything below `folder` as found, links not followed: files by content,
// links by target, anything else by kind alone (a FIFO is never opened).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> found;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const fs::file_status status = it->symlink_status();
    std::string what = "other";
    if (fs::is_symlink(status)) what = "link " + fs::read_symlink(it->path()).string();
    if (fs::is_directory(status)) what = "folder";
    if (fs::is_regular_file(status)) what = "file " + ReadBytes(it->path().string());
    found[fs::relative(it->path(), folder).string()] = what;
  }
  return found;
}

bool IsSameOrBelow(const std::string& path, const std::string& folder) {
  return !folder.empty() && (path == folder || path.rfind(folder + "/", 0) == 0);
}

class HostileProject : public ::testing::TestWithParam<std::tuple<HostileCase, bool>> {
 protected:
  void SetUp() override {
    EnsureFreeImage();
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "pics");
    fs::create_directories(dir / "outside");
    WritePicture(dir / "pics/a.jpg", 48, 36);
    WritePicture(dir / "pics/b.jpg", 36, 48);
    WriteBytes(dir / "secret.txt", kSecret + "\n");
    WriteBytes(dir / "pics/notes.jpg", kSecret);
    WriteBytes(dir / "outside/gvr00000.htm", "a page that is not the run's");
    SaveProject(dir / "work/p.galvora");
  }

  void UseResources(CProject& project) {
    project.appFolder = std::string(GALVORA_SOURCE_DIR) + "/";
    project.configFolder = project.appFolder + "resources/CONFIG/";
    project.draftsFolder = project.appFolder + "resources/DRAFTS/";
    project.ctrlFolder = project.appFolder + "resources/CTRL/";
    project.window = &window;
    const bool workers = std::get<1>(GetParam());
    project.pool.program = workers ? kWorker : "";
    project.pool.workers = 2;
    project.listThumbnails = workers;  // the window; galvora-cli reads headers only
  }

  // A web album whose size B is "(Orginalbild)", the byte copy.
  void SaveProject(const std::string& file) {
    CProject project;
    UseResources(project);
    project.SelectProjectType(1001);
    ASSERT_TRUE(SelectSizePreset(project.imageSettings, SizeRow::B, kPresetOriginal));
    SetProjectFolder(project.createPage, dir / "work/");
    OnProjectNameChanged(project.createPage, "site");
    project.AddAlbum("/", "Urlaub");
    ASSERT_TRUE(project.AddImage(dir / "pics/a.jpg", "a.jpg", 80, 48, "/"));
    ASSERT_TRUE(project.AddImage(dir / "pics/b.jpg", "b.jpg", 80, 48, "/Urlaub"));
    ASSERT_TRUE(project.SaveProjectFile(file).ok);
  }

  std::string AllTexts(const ProjectFileResult& opened, const CProject& project) const {
    std::string text = opened.message + "\n";
    for (const std::string& note : opened.notes) text += note + "\n";
    for (const ReportEntry& entry : project.importReport.Entries()) text += entry.source + ": " + entry.reason + "\n";
    for (const ReportEntry& entry : project.report.Entries())
      text += entry.source + " -> " + entry.target + ": " + entry.reason + "\n";
    return text;
  }

  TempDir dir;
  RecordingWindowActions window;
};

TEST_P(HostileProject, WritesOnlyIntoItsOutputFolderAndSaysWhatItLeftOut) {
  const HostileCase& c = std::get<0>(GetParam());
  c.prepare(dir);
  Json root = Json::parse(ReadBytes(dir / "work/p.galvora"));
  c.edit(root, dir);
  const std::string file = dir / "work/hostile.galvora";
  WriteBytes(file, root.dump(1, '\t'));
  const auto before = Snapshot(dir.path());

  CProject project;
  UseResources(project);
  const ProjectFileResult opened = project.OpenProjectFile(file);
  if (c.outcome == Outcome::Refused) {
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.message.find(c.said), std::string::npos) << opened.message;
    EXPECT_TRUE(project.items.empty());
    EXPECT_EQ(Snapshot(dir.path()), before);
    return;
  }
  ASSERT_TRUE(opened.ok) << opened.message;
  project.ReimportOpenedPictures();
  const CProject::CreateResult created = project.OnCreateProject();
  ASSERT_EQ(created.outcome == CProject::CreateResult::Outcome::Started, c.runs) << created.text;
  project.WaitForRun();
  const std::string texts = AllTexts(opened, project);
  if (!c.said.empty()) {
    EXPECT_NE(texts.find(c.said), std::string::npos) << texts;
  }

  // The truth: a file left out is a failure of the import, a target not
  // written one of the run; nothing else fails.
  EXPECT_EQ(project.importReport.Failures() > 0, c.outcome == Outcome::Skipped) << texts;
  EXPECT_EQ(project.report.Failures() > 0, c.outcome == Outcome::RunFails) << texts;
  EXPECT_EQ(opened.notes.empty(), c.outcome != Outcome::Noted) << texts;

  // Every change on disk is inside the output folder, and no output holds the
  // bytes of a file that is no picture.
  std::error_code error;
  const std::string output =
      c.runs ? fs::relative(fs::weakly_canonical(project.settings.projectPath), fs::weakly_canonical(dir.path()), error)
                   .string()
             : std::string();
  const auto after = Snapshot(dir.path());
  for (const auto& [path, what] : after) {
    const auto was = before.find(path);
    if (was != before.end() && was->second == what) continue;
    EXPECT_TRUE(IsSameOrBelow(path, output)) << path << " written outside " << output;
    EXPECT_EQ(what.find(c.leak), std::string::npos) << path;
  }
  for (const auto& [path, what] : before) {
    if (!after.contains(path)) {
      EXPECT_TRUE(IsSameOrBelow(path, output)) << path << " removed outside " << output;
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<HostileCase, bool>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InWorkers" : "InThisProcess");
}

INSTANTIATE_TEST_SUITE_P(Table, HostileProject, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         CaseName);

}  // namespace
