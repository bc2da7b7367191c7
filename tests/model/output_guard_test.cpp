// The run's two last walls: no target outside the output folder (by its path
// or through a link on disk), and no byte copy of an "original" that is not a
// picture file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "model/output_guard.h"
#include "imaging/picture_job.h"
#include "model/project.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WritePicture;

// Each case pairs an output folder with a target; the links built below lead either back into the
// tree or out of it, so a purely textual check of the path would pass several of the refused
// cases.
TEST(OutputGuard, TargetsInsideTheFolderPassAndEveryWayOutIsRefused) {
  TempDir dir;
  fs::create_directories(dir / "out/site/images/real");
  fs::create_directories(dir / "elsewhere/a/b");
  fs::create_directory_symlink(dir / "out/site/images/real", dir / "out/site/images/inside");
  fs::create_directory_symlink(dir / "elsewhere", dir / "out/site/images/outside");
  // The relative target is resolved from the images folder: three steps up from
  // dir/out/site/images reach dir, so the link ends at dir/elsewhere.
  fs::create_directory_symlink("../../../elsewhere", dir / "out/site/images/relative-outside");
  // Lexically ".." undoes "deep"; the system applies it after following the link.
  fs::create_directory_symlink(dir / "elsewhere/a/b", dir / "out/site/images/deep");
  // The output folder itself can be reached through a link, and a target named through that same
  // link still counts as inside.
  fs::create_directory_symlink(dir / "out/site", dir / "linked-site");
  WriteBytes(dir / "elsewhere/victim.htm", "victim");
  // A file link inside the folder that points outside: writing to gvr00001.htm would reach
  // victim.htm.
  fs::create_symlink(dir / "elsewhere/victim.htm", dir / "out/site/gvr00001.htm");

  struct Case {
    std::string folder, target;
    bool inside;
  };
  // The folder keeps its trailing slash here, while the third case passes it without one, so both
  // spellings are accepted.
  const std::string site = dir / "out/site/";
  // The folder itself and folders that do not exist yet ("Neu/Tag 1/") count as inside; "sitex" is
  // a sibling folder and is refused; relative-outside/new/ is refused although "new" does not
  // exist, and an empty folder or target is always refused.
  const Case cases[] = {
      {site, site + "images/gvra00000.jpg", true},
      {site, site, true},
      {dir / "out/site", site + "gvr00000.htm", true},
      {site, site + "images/Neu/Tag 1/", true},
      {site, site + "images/inside/gvra00000.jpg", true},
      {dir / "linked-site/", dir / "linked-site/images/gvra00000.jpg", true},
      {site, site + "../gvr00000.htm", false},
      {site, site + "images/../../x.htm", false},
      {site, dir / "out/sitex/gvr00000.htm", false},
      {site, "/etc/passwd", false},
      {site, site + "images/outside/gvra00000.jpg", false},
      {site, site + "images/outside/", false},
      {site, site + "images/relative-outside/new/", false},
      {site, site + "images/deep/../../x.jpg", false},
      {site, site + "gvr00001.htm", false},
      {"", "gvr00000.htm", false},
      {site, "", false},
  };
  for (const Case& c : cases) {
    // The folder and target are streamed with a failure so that the failing row can be found.
    EXPECT_EQ(IsInsideOutputFolder(c.folder, c.target), c.inside) << c.folder << " / " << c.target;
  }
}

// The run's check names the refused target in its report and writes nothing.
TEST(OutputGuard, ARefusedTargetIsAFailureOfTheRun) {
  TempDir dir;
  CProject project;
  project.settings.projectPath = dir / "site/";
  // projectPath is the folder the targets are checked against; an empty source name is allowed,
  // and a target that passes leaves the report empty.
  EXPECT_TRUE(project.MayWriteOutput("", dir / "site/gvr00000.htm"));
  EXPECT_TRUE(project.report.Empty());
  // The refused target yields exactly one report entry, which keeps the source and the target
  // exactly as passed, ".." included.
  EXPECT_FALSE(project.MayWriteOutput("a.jpg", dir / "site/../gvra00000.jpg"));
  const auto entries = project.report.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].source, "a.jpg");
  EXPECT_EQ(entries[0].target, dir / "site/../gvra00000.jpg");
  EXPECT_EQ(entries[0].reason, kOutsideOutputReason);
}

// "(Originalbild)" copies the source byte for byte: only a picture file may be.
TEST(OriginalCopy, OnlyARegularFileWithPictureContentIsCopied) {
  TempDir dir;
  WritePicture(dir / "photo.jpg", 32, 24);
  WritePicture(dir / "really-png.png", 32, 24);
  // The renamed file holds PNG data under a .jpg name and is still copied, so the file's content
  // is what counts, not its extension.
  fs::rename(dir / "really-png.png", dir / "named-jpeg.jpg");
  // A text file named .jpg, a folder, a FIFO, a link to a folder, a device and a missing file all
  // have to be refused.
  WriteBytes(dir / "notes.jpg", "user:secret:0:0\n");
  fs::create_directory(dir / "folder.jpg");
  ASSERT_EQ(mkfifo((dir / "fifo.jpg").c_str(), 0600), 0);
  fs::create_directory_symlink(dir / "folder.jpg", dir / "link.jpg");

  struct Case {
    std::string source;
    bool copied;
  };
  const Case cases[] = {
      {dir / "photo.jpg", true},      {dir / "named-jpeg.jpg", true}, {dir / "notes.jpg", false},
      {dir / "folder.jpg", false},    {dir / "fifo.jpg", false},      {dir / "link.jpg", false},
      {"/dev/zero", false},           {dir / "gone.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    CProject project;
    const std::string copy = dir / "copy.jpg";
    // The copy is removed before each case, so its presence reflects only that case.
    fs::remove(copy);
    // 9999 x 9999 is the size the "(Orginalbild)" preset sets, which makes the single output a
    // byte copy to `copy`.
    const imaging::PictureJob job{c.source, 0, false, false, "", {{9999, 9999, copy}}};
    // ConvertPicture gives one flag per requested output, so a single output yields a one-element
    // vector.
    EXPECT_EQ(project.ConvertPicture(job), std::vector<bool>{c.copied});
    EXPECT_EQ(fs::exists(copy), c.copied);
    if (c.copied) {
      EXPECT_EQ(ReadBytes(copy), ReadBytes(c.source));
    }
    // The report has an entry exactly when the copy was refused.
    EXPECT_EQ(project.report.Empty(), c.copied);
  }
}

}  // namespace
