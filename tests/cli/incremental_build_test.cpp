// Runs that build on an earlier run's output: the result is always the output
// a full run into an empty folder would give, only what changed is made, the
// user's own files stay, and a run killed at any point or a manifest that
// cannot be trusted never costs more than a full build.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "model/output_marker.h"
#include "platform/sqlite_database.h"
#include "support/output_tree.h"
#include "support/test_support.h"
#include "tests/cli/cli_call.h"

namespace fs = std::filesystem;
using cli_testing::Result;
using testing_support::ManifestFiles;
using testing_support::OutputTree;
using testing_support::ReadBytes;
using testing_support::ShellQuote;
using testing_support::WriteBytes;
using testing_support::WritePicture;

namespace {

// The pictures a run converted, by its progress lines ("size A, B 2/3 ...").
int PicturesMade(const std::string& output) {
  int count = 0;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) count += line.rfind("size A", 0) == 0 ? 1 : 0;
  return count;
}

// Every file's modification time below `folder`.
std::map<std::string, fs::file_time_type> Times(const std::string& folder) {
  std::map<std::string, fs::file_time_type> times;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) times[fs::relative(entry.path(), folder).string()] = entry.last_write_time();
  }
  return times;
}

class IncrementalBuild : public cli_testing::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::create_directories(dir_ / "photos");
    // Distinct sizes make distinct pictures.
    const std::pair<const char*, int> pictures[] = {{"a", 320}, {"b", 300}, {"c", 280}, {"d", 260}, {"e", 240}};
    for (const auto& [name, width] : pictures) WritePicture(dir_ / ("photos/" + std::string(name) + ".jpg"), width, 200);
    WriteBytes(dir_ / "page.html", "<html><body><h1>Meine Seite</h1>##GALVORA##</body></html>\n");
  }

  // galvora-cli building `pictures` (names in photos/) with template `type`
  // into `folder`/site.
  Result Build(int type, const std::string& folder, const std::vector<std::string>& pictures,
               const std::string& options = "") {
    std::string arguments = "--type " + std::to_string(type) + " --project-folder " + folder + " --name site " +
                            options;
    if (type >= 2001 && type <= 2003) arguments += " --own-page page.html";
    if (type == 3001) arguments += " --size-a 200x150";
    for (const std::string& picture : pictures) arguments += " photos/" + picture + ".jpg";
    return Run(arguments);
  }

  std::string Site(const std::string& folder) { return dir_ / (folder + "/site"); }
};

// Every family, edited the way users edit: a picture inserted at the start
// (everything renumbered), one removed, one added at the end, then the
// captions and the pictures' texts and quality changed. Each step gives byte
// for byte what a full run gives, and keeps the user's own file.
TEST_F(IncrementalBuild, EveryFamilyGivesWhatAFullRunGives) {
  const struct {
    std::vector<std::string> pictures;
    const char* options;
  } edits[] = {{{"a", "b", "c"}, ""},
               {{"d", "a", "b", "c"}, ""},
               {{"d", "a", "c"}, ""},
               {{"d", "a", "c", "e"}, ""},
               {{"d", "a", "c", "e"}, "--captions filename"},
               {{"d", "a", "c", "e"}, "--captions filename --iptc-caption '<IMAGE>' --quality 60"}};
  for (const int type : {1001, 1002, 1003, 7001, 7002, 4001, 4002, 5001, 5002, 6001, 3001, 2001, 2002, 2003}) {
    SCOPED_TRACE(type);
    const std::string folder = "inc" + std::to_string(type);
    for (std::size_t step = 0; step < std::size(edits); ++step) {
      SCOPED_TRACE(step);
      const Result incremental = Build(type, folder, edits[step].pictures, edits[step].options);
      ASSERT_EQ(incremental.status, 0) << incremental.output;
      if (step == 0) WriteBytes(Site(folder) + "/notes.txt", "mine\n");
      const std::string full = "full" + std::to_string(type) + "-" + std::to_string(step);
      const Result reference = Build(type, full, edits[step].pictures, edits[step].options);
      ASSERT_EQ(reference.status, 0) << reference.output;

      auto tree = OutputTree(Site(folder));
      EXPECT_EQ(tree["notes.txt"], "mine\n");
      tree.erase("notes.txt");
      const auto expected = OutputTree(Site(full));
      EXPECT_TRUE(tree == expected) << "the incremental run differs from a full one";
      if (step == 1) {
        // One new picture; the three that moved are renamed, not made again.
        EXPECT_EQ(PicturesMade(incremental.output), 1) << incremental.output;
      }
      if (step == 5) {
        EXPECT_EQ(PicturesMade(incremental.output), 4) << incremental.output;
      }
    }
  }
}

TEST_F(IncrementalBuild, NothingChangedWritesNothingAndTheDryRunSaysSo) {
  ASSERT_EQ(Build(7001, "out", {"a", "b", "c"}).status, 0);
  const auto before = Times(Site("out"));
  const Result plan = Build(7001, "out", {"a", "b", "c"}, "--dry-run");
  ASSERT_EQ(plan.status, 0) << plan.output;
  EXPECT_NE(plan.output.find("0 new, 0 changed, 25 unchanged, 0 removed"), std::string::npos) << plan.output;

  const Result again = Build(7001, "out", {"a", "b", "c"});
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(PicturesMade(again.output), 0) << again.output;
  auto after = Times(Site("out"));
  for (const auto& [path, time] : before) {
    if (!IsOutputBookkeeping(fs::path(path).filename().string())) {
      EXPECT_EQ(after[path], time) << path;
    }
  }

  // Sources with new times but the same bytes (a copy, a checkout) are the same pictures.
  for (const char* name : {"a", "b", "c"}) {
    fs::last_write_time(dir_ / ("photos/" + std::string(name) + ".jpg"),
                        fs::file_time_type::clock::now() + std::chrono::hours(1));
  }
  EXPECT_EQ(PicturesMade(Build(7001, "out", {"a", "b", "c"}).output), 0);

  const Result rebuilt = Build(7001, "out", {"a", "b", "c"}, "--rebuild");
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
  EXPECT_EQ(PicturesMade(rebuilt.output), 3) << rebuilt.output;
}

TEST_F(IncrementalBuild, TheDryRunNamesEachFileAndWritesNothing) {
  ASSERT_EQ(Build(1001, "out", {"a", "b", "c"}).status, 0);
  const auto before = OutputTree(Site("out"));
  const Result plan = Build(1001, "out", {"d", "a", "c"}, "--dry-run");
  ASSERT_EQ(plan.status, 0) << plan.output;
  for (const char* line : {"changed    images/gvra00000.jpg", "renamed    images/gvra00001.jpg (from images/gvra00000.jpg)",
                           "unchanged  images/gvra00002.jpg", "unchanged  images/_gvr_1001/gvr.css"}) {
    EXPECT_NE(plan.output.find(line), std::string::npos) << line << "\n" << plan.output;
  }
  EXPECT_NE(plan.output.find("0 new, 2 changed, 2 renamed, 13 unchanged, 0 removed"), std::string::npos)
      << plan.output;
  EXPECT_TRUE(OutputTree(Site("out")) == before);

  // A picture that is gone is removed from the folder by the run, as the plan said.
  const Result fewer = Build(1001, "out", {"a", "b"}, "--dry-run");
  EXPECT_NE(fewer.output.find("removed    images/gvrb00002.jpg"), std::string::npos) << fewer.output;
}

// A file edited, deleted or replaced behind the program's back is found by
// its fingerprint and made again.
TEST_F(IncrementalBuild, OutputChangedBehindTheProgramsBackIsMadeAgain) {
  ASSERT_EQ(Build(1001, "out", {"a", "b", "c"}).status, 0);
  const auto expected = OutputTree(Site("out"));
  const std::string images = Site("out") + "/images/";
  WriteBytes(images + "gvra00000.jpg", ReadBytes(images + "gvra00000.jpg") + "x");
  fs::remove(images + "gvrb00001.jpg");
  WriteBytes(Site("out") + "/gvr00000.htm", "edited");
  const Result again = Build(1001, "out", {"a", "b", "c"});
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(PicturesMade(again.output), 2) << again.output;
  EXPECT_TRUE(OutputTree(Site("out")) == expected);
}

// A manifest that cannot be trusted is set aside with one notice; the run is
// a full one and removes nothing it cannot vouch for.
TEST_F(IncrementalBuild, AnUntrustedManifestIsSetAsideAndNothingUnknownIsRemoved) {
  const auto otherProgram = [](const std::string& path) {
    platform::SqliteDatabase db(path, platform::SqliteDatabase::Mode::ReadWriteCreate);
    db.Execute("CREATE TABLE files(path TEXT); PRAGMA application_id=42");
  };
  const auto otherVersion = [](const std::string& path) {
    platform::SqliteDatabase db(path, platform::SqliteDatabase::Mode::ReadWrite);
    db.Execute("PRAGMA user_version=99");
  };
  const auto damaged = [](const std::string& path) {
    std::string bytes = ReadBytes(path);
    for (std::size_t i = 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    WriteBytes(path, bytes);
  };
  const auto garbage = [](const std::string& path) { WriteBytes(path, "not a database at all"); };
  const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
      {"another-program", otherProgram}, {"another-version", otherVersion}, {"damaged", damaged}, {"garbage", garbage}};
  for (const auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    const std::string folder = std::string("out-") + name;
    ASSERT_EQ(Build(1001, folder, {"a", "b", "c"}).status, 0);
    const std::string manifest = Site(folder) + "/" + std::string(kBuildManifest);
    if (std::string(name) == "another-program") fs::remove(manifest);
    spoil(manifest);

    const Result result = Build(1001, folder, {"a"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("it was set aside as .galvora-manifest.set-aside and everything is made anew"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(PicturesMade(result.output), 1) << result.output;
    EXPECT_TRUE(fs::exists(Site(folder) + "/images/gvra00002.jpg")) << "a file nobody vouches for was removed";
    EXPECT_TRUE(fs::exists(manifest + ".set-aside"));
    // The new manifest is sound: the next run keeps everything.
    const Result next = Build(1001, folder, {"a"});
    EXPECT_EQ(PicturesMade(next.output), 0) << next.output;
    EXPECT_EQ(next.output.find("set aside"), std::string::npos) << next.output;
  }
}

TEST_F(IncrementalBuild, AMovedOutputFolderKeepsItsPictures) {
  ASSERT_EQ(Build(1001, "out", {"a", "b", "c"}).status, 0);
  fs::create_directories(dir_ / "moved");
  fs::rename(Site("out"), Site("moved"));
  const Result again = Build(1001, "moved", {"a", "b", "c"});
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(PicturesMade(again.output), 0) << again.output;
}

// Killed at several points, a run leaves no file under a final name that the
// manifest does not know; the next run makes only what is missing and ends
// with what a full run gives.
TEST_F(IncrementalBuild, ARunKilledAtAnyPointResumes) {
  fs::create_directories(dir_ / "many");
  std::string inputs;
  for (int i = 0; i < 24; ++i) {
    const std::string name = "many/p" + std::to_string(100 + i) + ".jpg";
    WritePicture(dir_ / name, 900 + 4 * i, 700);
    inputs += " " + name;
  }
  const std::string options = "--type 7001 --jobs 2 --name site" + inputs;
  ASSERT_EQ(Run("--project-folder full " + options).status, 0);
  const auto expected = OutputTree(Site("full"));

  for (const int killAfter : {1, 8, 20}) {
    SCOPED_TRACE(killAfter);
    const std::string folder = "killed" + std::to_string(killAfter);
    const std::string command = "cd " + ShellQuote(dir_.path()) + " && echo $$ && exec " + cli_testing::kCli +
                                " --project-folder " + folder + " " + options + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[1024];
    ASSERT_TRUE(fgets(buffer, sizeof buffer, pipe));
    const pid_t cli = static_cast<pid_t>(std::stol(buffer));
    for (int made = 0; made < killAfter && fgets(buffer, sizeof buffer, pipe);) {
      made += std::string(buffer).rfind("size A", 0) == 0 ? 1 : 0;
    }
    kill(cli, SIGKILL);
    while (fgets(buffer, sizeof buffer, pipe)) {
    }
    pclose(pipe);
    // The workers end with the run; give them a moment to go.
    testing_support::RunCommand("sleep 0.5");

    const auto known = ManifestFiles(Site(folder));
    for (const auto& [path, bytes] : OutputTree(Site(folder))) {
      const std::string name = fs::path(path).filename().string();
      if (name.starts_with(".")) continue;  // a temporary name, never a final one
      EXPECT_TRUE(known.contains(path)) << path << " is under its final name but unknown to the manifest";
    }
    const Result resumed = Run("--project-folder " + folder + " " + options);
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    EXPECT_LT(PicturesMade(resumed.output), 24) << resumed.output;
    // Temporary files of the killed run are gone too.
    EXPECT_TRUE(OutputTree(Site(folder)) == expected);
  }
}

}  // namespace
