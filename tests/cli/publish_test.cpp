// galvora-cli --publish to a folder: the published site always equals the
// built one, only what changed travels, and nothing the publish did not put
// there is ever removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/published_manifest.h"
#include "support/output_tree.h"
#include "support/test_support.h"
#include "tests/cli/cli_call.h"

namespace fs = std::filesystem;
using cli_testing::Result;
using testing_support::OutputTree;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using testing_support::WritePicture;

namespace {

class Publish : public cli_testing::CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::create_directories(dir_ / "photos");
    const std::pair<const char*, int> pictures[] = {{"a", 320}, {"b", 300}, {"c", 280}, {"d", 260}};
    for (const auto& [name, width] : pictures) WritePicture(dir_ / ("photos/" + std::string(name) + ".jpg"), width, 200);
  }

  Result Build(const std::string& pictures, const std::string& options = "") {
    return Run("--type 7001 --project-folder out --name site --publish file://" + Web() + " " + options + " " +
               pictures);
  }
  std::string Web() { return dir_ / "web"; }

  // The server's files without the publish's own manifest and the user's file.
  std::map<std::string, std::string> Server() {
    auto files = OutputTree(Web());
    files.erase(std::string(kPublishedManifest));
    files.erase("mine.txt");
    return files;
  }
};

TEST_F(Publish, TheServerAlwaysHoldsTheBuiltSiteAndOnlyChangesTravel) {
  const struct {
    const char* what;
    const char* pictures;
    const char* options;
    const char* count;
  } edits[] = {
      {"first publish", "photos/a.jpg photos/b.jpg photos/c.jpg", "", "Published: 25 uploaded, 0 removed, 0 unchanged"},
      {"nothing changed", "photos/a.jpg photos/b.jpg photos/c.jpg", "", "Published: 0 uploaded, 0 removed, 25 unchanged"},
      // The new picture's three sizes, its slide page, and the pages that list it or lead to it.
      {"one added", "photos/a.jpg photos/b.jpg photos/c.jpg photos/d.jpg", "", "Published: 8 uploaded, 0 removed, 21 unchanged"},
      {"one removed", "photos/a.jpg photos/c.jpg photos/d.jpg", "", " 4 removed, "},
      {"reordered", "photos/d.jpg photos/a.jpg photos/c.jpg", "", " 0 removed, "},
      {"captions", "photos/d.jpg photos/a.jpg photos/c.jpg", "--captions filename", " 0 removed, "},
  };
  WriteBytes(dir_ / "mine.txt", "x");
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.what);
    const Result result = Build(edit.pictures, edit.options);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(edit.count), std::string::npos) << result.output;
    EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));
    if (std::string(edit.what) == "first publish") WriteBytes(Web() + "/mine.txt", "the user's own");
    if (std::string(edit.what) != "first publish") {
      EXPECT_EQ(ReadBytes(Web() + "/mine.txt"), "the user's own");
    }
  }
}

// Without its manifest (lost, damaged, another site's) the server is compared
// by size: what matches stays, and nothing is removed.
TEST_F(Publish, AnUnusableManifestOnTheServerIsSetAsideAndNothingIsRemoved) {
  ASSERT_EQ(Build("photos/a.jpg photos/b.jpg photos/c.jpg").status, 0);
  const std::string manifest = Web() + "/" + std::string(kPublishedManifest);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {{"damaged", "{\"program\": \"Galvora\", \"files\": [1, 2"},
               {"another site", "{\"program\":\"Galvora\",\"version\":1,\"site\":\"other\",\"files\":{}}"},
               {"another program", "{\"files\":{}}"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(manifest, c.text);
    const Result result = Build("photos/a.jpg photos/c.jpg");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("it was set aside as .galvora-published.set-aside.json"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(" 0 removed, "), std::string::npos) << result.output;
    EXPECT_EQ(ReadBytes(Web() + "/" + std::string(kPublishedManifestAside)), c.text);
    // The next publish has a manifest again.
    const Result next = Build("photos/a.jpg photos/c.jpg");
    EXPECT_NE(next.output.find("Published: 0 uploaded"), std::string::npos) << next.output;
    ASSERT_EQ(Build("photos/a.jpg photos/b.jpg photos/c.jpg").status, 0);
  }
}

TEST_F(Publish, AddressesThatCannotBeUsedAreRefusedBeforeAnythingIsBuilt) {
  for (const char* address : {"web", "http://example.org/", "sftp://user:secret@host/site", "sftp:///site",
                              "sftp://host:99999/site", "file://elsewhere/site"}) {
    SCOPED_TRACE(address);
    const Result result = Run(std::string("--type 7001 --project-folder out --name site --publish '") + address +
                              "' photos/a.jpg");
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_FALSE(fs::exists(dir_ / "out/site")) << result.output;
  }
  // Publishing only needs a site built before.
  ASSERT_EQ(Run("--type 7001 --project-folder out --name site --save-project p.galvora --dry-run photos/a.jpg").status,
            0);
  const Result nothingBuilt = Run("--project p.galvora --publish file://" + Web() + " --publish-only");
  EXPECT_EQ(nothingBuilt.status, 2) << nothingBuilt.output;
  EXPECT_NE(nothingBuilt.output.find("create the project first"), std::string::npos) << nothingBuilt.output;
  ASSERT_EQ(Run("--project p.galvora").status, 0);
  const Result withoutAddress = Run("--project p.galvora --publish-only");
  EXPECT_EQ(withoutAddress.status, 2) << withoutAddress.output;
  // The project keeps the address it was published to, and never a password.
  const Result published =
      Run("--project p.galvora --publish file://" + Web() + " --publish-only --save-project p.galvora");
  EXPECT_EQ(published.status, 0) << published.output;
  EXPECT_TRUE(Server() == OutputTree(dir_ / "out/site"));
  EXPECT_NE(ReadBytes(dir_ / "p.galvora").find("\"publishTo\": \"file://" + Web()), std::string::npos);
  const Result again = Run("--project p.galvora --publish-only");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("Published: 0 uploaded"), std::string::npos) << again.output;
}

}  // namespace
