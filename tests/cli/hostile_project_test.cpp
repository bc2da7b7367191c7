// galvora-cli --project with a project file from someone else: its pictures
// are taken only as an import takes files, and its album paths stay inside the
// images folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/test_support.h"
#include "tests/cli/cli_call.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using cli_testing::Result;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::WritePicture;

namespace {

// Marker text written into secret.txt; the first test searches every output file for it, so any
// byte copied from that file into the site would be caught.
const std::string kSecret = "SECRET-not-a-picture";

// Each test starts from a photos folder with a.jpg at the top and b.jpg in the Urlaub subfolder, a
// text file next to photos, and a project saved from them that the test then edits.
class HostileProjectCli : public cli_testing::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::create_directories(dir_ / "photos/Urlaub");
    WritePicture(dir_ / "photos/a.jpg", 64, 48);
    WritePicture(dir_ / "photos/Urlaub/b.jpg", 48, 64);
    WriteBytes(dir_ / "secret.txt", kSecret + "\n");
    // With --dry-run the project is saved but nothing is built, so no `out` folder exists before a
    // test runs its edited copy; --albums makes Urlaub an album, which gives b.jpg a parentPath to
    // tamper with.
    const Result saved = Run("--type 1001 --project-folder out --name site --albums --size-b original --dry-run "
                             "--save-project p.galvora photos");
    ASSERT_EQ(saved.status, 0) << saved.output;
  }

  // The saved project with one item's `key` set to `value`, as `name`.
  void WriteEdited(const std::string& name, const std::string& item, const std::string& key, const Json& value) {
    // Every item whose name matches gets the key; if none matches, the project is written back
    // unchanged, with one tab per nesting level.
    Json root = Json::parse(ReadBytes(dir_ / "p.galvora"));
    for (Json& stored : root["items"]) {
      if (stored["name"] == item) stored[key] = value;
    }
    WriteBytes(dir_ / name, root.dump(1, '\t'));
  }
};

TEST_F(HostileProjectCli, AFileThatIsNoPictureIsLeftOutAndNeverCopied) {
  // a.jpg's filePath now holds the absolute path of secret.txt, a file outside photos that is no
  // picture.
  WriteEdited("hostile.galvora", "a.jpg", "filePath", Json{{"path", dir_ / "secret.txt"}});
  const Result result = Run("--project hostile.galvora");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("warning: skipped " + dir_ / "secret.txt" + ": not added: the file"),
            std::string::npos)
      << result.output;
  // The run goes on without the skipped file: b.jpg is still made, under its album's folder.
  ASSERT_TRUE(fs::exists(dir_ / "out/site/images/Urlaub/gvrb00000.jpg")) << result.output;
  for (const auto& entry : fs::recursive_directory_iterator(dir_ / "out/site")) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(ReadBytes(entry.path()).find(kSecret), std::string::npos) << entry.path();
    }
  }
}

TEST_F(HostileProjectCli, AnAlbumPathLeadingOutIsRefusedAndNothingIsWritten) {
  // Starting in the album, the three ".." steps climb above the images folder.
  WriteEdited("escape.galvora", "b.jpg", "parentPath", "/Urlaub/../../..");
  const Result result = Run("--project escape.galvora");
  // Status 2 with the message: the project is refused, unlike the skipped file above, which gives
  // status 1 and a warning.
  EXPECT_EQ(result.status, 2) << result.output;
  EXPECT_NE(result.output.find("parentPath nennt kein Album der Datei"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  // Neither picture may land in the test folder itself, where the climbing path would lead.
  EXPECT_FALSE(fs::exists(dir_ / "gvrb00000.jpg"));
  EXPECT_FALSE(fs::exists(dir_ / "gvra00000.jpg"));
}

}  // namespace
