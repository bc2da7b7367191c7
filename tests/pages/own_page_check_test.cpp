// The checks of a chosen own web page: path given, readable, marker present.
#include "pages/own_page_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

// CheckOwnPage returns the path with surrounding spaces, tabs and newlines removed. A path that is
// nothing but blanks counts as no path. Spaces inside a name are kept.
TEST(OwnPageCheck, Cases) {
  TempDir dir;
  WriteBytes(dir / "good.htm", "<html><body>##GALVORA##</body></html>");
  WriteBytes(dir / "comment.htm", "<html><!-- ##GALVORA## --></html>");
  WriteBytes(dir / "lower.htm", "<html>##galvora##</html>");
  WriteBytes(dir / "spaced.htm", "<html># #GALVORA##</html>");
  WriteBytes(dir / "none.htm", "<html></html>");
  WriteBytes(dir / "empty.htm", "");
  WriteBytes(dir / "name with space.htm", "##GALVORA##");
  // A folder with a page's name exists but cannot be read as a file, so it is reported as
  // unreadable, the same as a missing file.
  std::filesystem::create_directory(dir / "folder.htm");

  const struct {
    std::string path;
    OwnPageProblem problem;
    std::string trimmed;
  } cases[] = {
      {"", OwnPageProblem::noPath, ""},
      {" \t  ", OwnPageProblem::noPath, ""},
      {dir / "good.htm", OwnPageProblem::none, dir / "good.htm"},
      {"  " + (dir / "good.htm") + " \n", OwnPageProblem::none, dir / "good.htm"},
      {dir / "name with space.htm", OwnPageProblem::none, dir / "name with space.htm"},
      {dir / "comment.htm", OwnPageProblem::none, dir / "comment.htm"},
      {dir / "lower.htm", OwnPageProblem::noMarker, dir / "lower.htm"},
      {dir / "spaced.htm", OwnPageProblem::noMarker, dir / "spaced.htm"},
      {dir / "none.htm", OwnPageProblem::noMarker, dir / "none.htm"},
      {dir / "empty.htm", OwnPageProblem::noMarker, dir / "empty.htm"},
      {dir / "missing.htm", OwnPageProblem::unreadable, dir / "missing.htm"},
      {dir / "folder.htm", OwnPageProblem::unreadable, dir / "folder.htm"},
  };
  for (const auto& c : cases) {
    const OwnPageCheck check = CheckOwnPage(c.path);
    EXPECT_EQ(check.problem, c.problem) << c.path;
    // The trimmed path is returned for every problem except noPath, so the caller can show or use
    // it.
    EXPECT_EQ(check.path, c.trimmed) << c.path;
  }
}

// The none problem maps to an empty text; each other problem has its own fixed German message.
TEST(OwnPageCheck, Messages) {
  EXPECT_EQ(OwnPageProblemText(OwnPageProblem::none), "");
  EXPECT_EQ(OwnPageProblemText(OwnPageProblem::noPath), "Bitte wählen Sie eine Datei als Vorlage aus.");
  EXPECT_EQ(OwnPageProblemText(OwnPageProblem::unreadable),
            "Die ausgewählte Datei kann nicht geöffnet werden.");
  EXPECT_EQ(OwnPageProblemText(OwnPageProblem::noMarker),
            "Die Webseite (*.htm) muss den Platzhalter ##GALVORA## enthalten (Großschreibung und "
            "Rauten beachten).");
  EXPECT_EQ(kOwnPageErrorCaption, "Fehler in der Vorlage");
}

// Only the exact upper-case word between two pairs of hashes counts. A marker inside an HTML
// comment still counts, as the Cases test shows.
TEST(OwnPageCheck, MarkerIsCaseSensitive) {
  EXPECT_TRUE(ContainsOwnPageMarker("a##GALVORA##b"));
  EXPECT_FALSE(ContainsOwnPageMarker("a##galvora##b"));
  EXPECT_FALSE(ContainsOwnPageMarker("##Galvora##"));
  EXPECT_FALSE(ContainsOwnPageMarker("#GALVORA#"));
  EXPECT_FALSE(ContainsOwnPageMarker(""));
}

}  // namespace
