// The create command's rules and its refusals, through the core API.
#include "engine/create_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/project.h"
#include "support/test_support.h"

namespace {

using engine::Prefixes;
using Outcome = CProject::CreateResult::Outcome;

// Each case runs a prefix triple through WithPrefixDefaults. When any two prefixes are equal, all
// three go back to the defaults, as with "x","x","y". The comparison is case-sensitive, so "X" and
// "x" stay. An empty prefix on its own takes only its own default. Slashes are removed, so "../a"
// becomes "..a". A prefix left empty by that, like "/", takes its default. "x/" and "/x" both
// clean to "x", collide, and reset all three.
TEST(PrefixDefaults, Table) {
  struct Case {
    Prefixes given, expected;
  };
  const Case cases[] = {
      {{"", "", ""}, {"gvra", "gvrb", "gvrc"}},
      {{"x", "x", "y"}, {"gvra", "gvrb", "gvrc"}},
      {{"x", "y", "x"}, {"gvra", "gvrb", "gvrc"}},
      {{"y", "x", "x"}, {"gvra", "gvrb", "gvrc"}},
      {{"X", "x", "y"}, {"X", "x", "y"}},
      {{"a", "", "c"}, {"a", "gvrb", "c"}},
      // An empty prefix that takes the default another one already has.
      {{"gvrb", "", "c"}, {"gvra", "gvrb", "gvrc"}},
      {{"bild-", "grß", "c"}, {"bild-", "grß", "c"}},
      // Prefixes become file names; they never lead out of their folder.
      {{"../a", "b/", "c"}, {"..a", "b", "c"}},
      {{"/", "b", "c"}, {"gvra", "b", "c"}},
      {{"x/", "/x", "c"}, {"gvra", "gvrb", "gvrc"}},
  };
  for (const Case& c : cases) {
    // Streaming the given triple makes a failing case name its input, since the table has no
    // labels.
    EXPECT_EQ(engine::WithPrefixDefaults(c.given), c.expected)
        << c.given.a << "," << c.given.b << "," << c.given.c;
  }
}

// The second argument replaces the built-in defaults: "p" and "p" collide, so all three take the
// capital forms rather than the lower-case ones.
TEST(PrefixDefaults, OtherDefaultsForTheList) {
  const Prefixes capitals{"GVRA", "GVRB", "GVRC"};
  EXPECT_EQ(engine::WithPrefixDefaults({"", "p", "p"}, capitals), capitals);
}

TEST(NameCleaning, Table) {
  struct Case {
    std::string given, project, storage;
  };
  const Case cases[] = {
      {"Urlaub: 2009/Juli?", "Urlaub 2009Juli", "Urlaub 2009Juli"},
      {"a\\b*c\"d<e>f|g", "abcdefg", "abcdefg"},
      {"Grüße aus Köln", "Grüße aus Köln", "Grüße aus Köln"},
      {"", "", "images"},
      {"\\/:*?\"<>|", "", "images"},
      {".", "", "images"},
      {"..", "", "images"},
      {"./", "", "images"},
      {"..?", "", "images"},
      {"...", "...", "..."},
      {".hidden", ".hidden", ".hidden"},
      {std::string("a\0b", 3), "ab", "ab"},
  };
  for (const Case& c : cases) {
    // The same input goes through both cleaners, so each row pins how the two differ only in their
    // empty-name fallback.
    EXPECT_EQ(engine::CleanProjectName(c.given), c.project) << c.given;
    EXPECT_EQ(engine::CleanStorageFolder(c.given), c.storage) << c.given;
  }
}

TEST(NameCleaning, KeepsEveryByteOfUtf8) {
  // Every byte of a multi-byte character is 0x80 or above, never one of the nine.
  const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x93\xB7";
  // Only the slash between the two words is removed; the ten bytes around it pass through
  // unchanged.
  EXPECT_EQ(engine::CleanName(text), "\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x93\xB7");
}

// A missing trailing slash is added to the folder, and an empty folder becomes "./". A non-empty
// name is appended with its own trailing slash, while an empty name leaves the folder itself as
// the project path.
TEST(ProjectPath, Table) {
  struct Case {
    std::string folder, name, expected;
  };
  const Case cases[] = {
      {"/web/", "Urlaub 2009Juli", "/web/Urlaub 2009Juli/"},
      {"/web/", "", "/web/"},
      {"/web", "x", "/web/x/"},
      {"", "x", "./x/"},
      {"", "", "./"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::MakeProjectPath(c.folder, c.name), c.expected) << c.folder << c.name;
  }
}

// Every value set on the two settings pages must reach the job unchanged, except where cleaning
// applies. The name "Urlaub: 2009/Juli?" loses ":", "/" and "?". "bil:der" becomes "bilder". The
// third create-page value shows up in no field.
TEST(JobSettingsCopy, TakesEveryFieldFromThePages) {
  ImageSettingsValues image;
  image.widthA = 160, image.heightA = 120;
  image.widthB = 800, image.heightB = 600;
  image.widthC = 9999, image.heightC = 9999;
  image.prefixA = "a-", image.prefixB = "b-", image.prefixC = "c-";
  image.storageFolder = "bil:der";
  image.filterIndex = 3, image.formatIndex = 4, image.quality = 90;
  image.watermarkFile = "/w.png";
  image.watermarkPosition = 8, image.watermarkTransparency = 7, image.watermarkSize = 30;
  image.watermarkOffsetX = 11, image.watermarkOffsetY = 12;
  ProjectSettingsValues project;
  project.columns = 4, project.rows = 3, project.ownPage = "/own.html";
  project.fadeEffect = true, project.slideDuration = 2500, project.noJavaScript = true;
  project.tableWidth = 600, project.tableBorder = 2, project.cellSpacing = 5;
  project.cellPadding = 6;
  project.backgroundColor = "#000000", project.borderColor = "#111111";
  project.fontFace = "Arial", project.textColor = "#222222", project.linkColor = "#333333";
  project.textSize = "3";
  const CreatePageValues createPage{"/out/", "Urlaub: 2009/Juli?", "ignored"};

  const JobSettings job = engine::MakeJobSettings(image, project, createPage);
  EXPECT_EQ(job.widthA, 160);
  EXPECT_EQ(job.heightA, 120);
  EXPECT_EQ(job.widthB, 800);
  EXPECT_EQ(job.heightB, 600);
  EXPECT_EQ(job.widthC, 9999);
  EXPECT_EQ(job.heightC, 9999);
  EXPECT_EQ(job.tableWidth, 600);
  EXPECT_EQ(job.columns, 4);
  EXPECT_EQ(job.rows, 3);
  EXPECT_EQ(job.backgroundColor, "#000000");
  EXPECT_EQ(job.tableBorder, 2);
  EXPECT_EQ(job.borderColor, "#111111");
  EXPECT_EQ(job.fontFace, "Arial");
  EXPECT_EQ(job.textSize, "3");
  EXPECT_EQ(job.textColor, "#222222");
  EXPECT_EQ(job.quality, 90);
  EXPECT_EQ(job.formatIndex, 4);
  EXPECT_EQ(job.cellSpacing, 5);
  EXPECT_EQ(job.cellPadding, 6);
  EXPECT_EQ(job.linkColor, "#333333");
  EXPECT_EQ(job.projectName, "Urlaub 2009Juli");
  EXPECT_EQ(job.filterIndex, 3);
  // The boolean page flags arrive in the job as the integer 1.
  EXPECT_EQ(job.noJavaScript, 1);
  EXPECT_EQ(job.ownPage, "/own.html");
  EXPECT_EQ(job.storageFolder, "bilder");
  EXPECT_EQ(job.prefixA, "a-");
  EXPECT_EQ(job.prefixB, "b-");
  EXPECT_EQ(job.prefixC, "c-");
  // shortName comes out as "gvr" even though none of the inputs set it.
  EXPECT_EQ(job.shortName, "gvr");
  EXPECT_EQ(job.fadeEffect, 1);
  EXPECT_EQ(job.slideDuration, 2500);
  EXPECT_EQ(job.watermarkFile, "/w.png");
  EXPECT_EQ(job.watermarkTransparency, 7);
  EXPECT_EQ(job.watermarkSize, 30);
  EXPECT_EQ(job.watermarkPosition, 8);
  EXPECT_EQ(job.watermarkOffsetX, 11);
  EXPECT_EQ(job.watermarkOffsetY, 12);
  // The path is the page's folder "/out/" joined with the cleaned name and a trailing slash.
  EXPECT_EQ(job.projectPath, "/out/Urlaub 2009Juli/");
}

TEST(JobSettingsCopy, FlagsOffAreZero) {
  // Default-constructed pages leave both flags false, and the job must carry them as 0.
  const JobSettings job = engine::MakeJobSettings({}, {}, {"/out/", "p", ""});
  EXPECT_EQ(job.fadeEffect, 0);
  EXPECT_EQ(job.noJavaScript, 0);
}

TEST(JobSettingsCopy, EmptyNameWritesIntoTheProjectFolder) {
  // Each of these names cleans to empty. The job then writes straight into "/out/" instead of a
  // subfolder.
  for (const char* name : {"", "?", ".", ".."}) {
    const JobSettings job = engine::MakeJobSettings({}, {}, {"/out/", name, ""});
    EXPECT_EQ(job.projectName, "") << name;
    EXPECT_EQ(job.projectPath, "/out/") << name;
  }
}

// With no own page chosen, types 2001 and 2003 need one, while 2000, 2999, 3001 and 1001 do not.
// Once ownPage is set, 2001 no longer needs one.
TEST(NeedsOwnPage, OnlyOwnPageTypesWithoutAPage) {
  ProjectSettingsValues empty;
  ProjectSettingsValues chosen;
  chosen.ownPage = "/home/u/page.html";
  EXPECT_TRUE(engine::NeedsOwnPage(2001, empty));
  EXPECT_TRUE(engine::NeedsOwnPage(2003, empty));
  EXPECT_FALSE(engine::NeedsOwnPage(2999, empty));
  EXPECT_FALSE(engine::NeedsOwnPage(2001, chosen));
  EXPECT_FALSE(engine::NeedsOwnPage(2000, empty));
  EXPECT_FALSE(engine::NeedsOwnPage(3001, empty));
  EXPECT_FALSE(engine::NeedsOwnPage(1001, empty));
}

// A project ready to be created below `folder`, with size A set.
void PrepareProject(CProject& project, const std::string& folder, std::int32_t type) {
  project.projectType = type;
  // Size A must be non-zero: a run with size A at 0 by 0 starts but produces nothing.
  project.imageSettings.widthA = 160;
  project.imageSettings.heightA = 120;
  project.createPage.projectFolder = folder;
  // The name "run" makes the output folder "<folder>/run/", which the tests check for.
  project.createPage.projectName = "run";
}

TEST(CreateCommand, RefusesWithoutProjectTypeAndCreatesNoFolder) {
  // Each whole thousand from 0 to 7000 counts as no project type chosen. The loop uses a fresh
  // temporary folder and window for every value.
  for (std::int32_t type : {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}) {
    testing_support::TempDir dir;
    testing_support::RecordingWindowActions window;
    CProject project;
    project.window = &window;
    PrepareProject(project, dir.path(), type);
    // The prefix is set only to show afterwards that the settings copied before the refusal are
    // kept.
    project.imageSettings.prefixA = "kept";

    const CProject::CreateResult result = project.OnCreateProject();
    // WaitForRun has to return at once when no run was started.
    project.WaitForRun();
    EXPECT_EQ(result.outcome, Outcome::NoProjectType) << type;
    EXPECT_EQ(result.text, "Bitte wählen Sie zuerst ein Projekt im Bereich 'Projektauswahl' aus.");
    EXPECT_EQ(result.caption, "Kein Projekt gewählt");
    EXPECT_FALSE(project.IsRunActive());
    EXPECT_FALSE(std::filesystem::exists(dir / "run")) << type;
    EXPECT_TRUE(window.Actions().empty()) << type;
    // The settings copied so far stay; no run started, so no run folder.
    EXPECT_EQ(project.settings.prefixA, "kept");
    EXPECT_EQ(project.lastRunFolder, "");
  }
}

// Type 2002 with no own page is refused before anything is copied or created. The project path is
// unchanged and no "run" folder exists.
TEST(CreateCommand, AsksForTheOwnPageFirst) {
  testing_support::TempDir dir;
  CProject project;
  PrepareProject(project, dir.path(), 2002);
  const auto before = project.settings.projectPath;

  EXPECT_EQ(project.OnCreateProject().outcome, Outcome::NeedsOwnPage);
  EXPECT_EQ(project.settings.projectPath, before);
  EXPECT_FALSE(project.IsRunActive());
  EXPECT_FALSE(std::filesystem::exists(dir / "run"));
}

// Old output names on an album item are cleared when a run starts, and a pending cancel request is
// reset. The run then records its folder and makes the album's subfolder under images.
TEST(CreateCommand, EmptiesOutputFilesAndStarts) {
  testing_support::TempDir dir;
  CProject project;
  PrepareProject(project, dir.path(), 3001);
  auto stale = std::make_unique<CProjectItem>();
  stale->isAlbum = true;
  stale->name = "Leer";
  stale->parentPath = "/";
  stale->outputFiles = {"images/old.jpg"};
  project.items.push_back(std::move(stale));
  // Left set on purpose, so the test shows that starting a run clears it rather than being
  // cancelled by it.
  project.cancelRequested = true;

  EXPECT_EQ(project.OnCreateProject().outcome, Outcome::Started);
  project.WaitForRun();
  EXPECT_TRUE(project.items[0]->outputFiles.empty());
  EXPECT_FALSE(project.cancelRequested);
  EXPECT_EQ(project.lastRunFolder, dir / "run/");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "run/images/Leer"));
}

TEST(CreateCommand, LastRunFolderStaysWhenThePageChanges) {
  testing_support::TempDir dir;
  CProject project;
  PrepareProject(project, dir.path(), 3001);
  ASSERT_EQ(project.OnCreateProject().outcome, Outcome::Started);
  project.WaitForRun();

  // Editing the create page after a run must not change which folder the last run wrote to.
  project.createPage.projectName = "other";
  project.createPage.projectFolder = "/elsewhere/";
  EXPECT_EQ(project.lastRunFolder, dir / "run/");

  // Refused or empty commands do not move it either.
  project.projectType = 0;
  // Type 0 is refused with NoProjectType, so no run starts.
  project.OnCreateProject();
  project.projectType = 3001;
  // With size A at zero the command still starts, but the run does nothing, and the last run
  // folder stays where it was.
  project.imageSettings.widthA = 0;
  project.imageSettings.heightA = 0;
  project.OnCreateProject();
  project.WaitForRun();
  EXPECT_EQ(project.lastRunFolder, dir / "run/");
}

}  // namespace
