// The checks of a chosen own web page, shared by the dialog and the CLI.
#include "pages/own_page_check.h"
#include "platform/ascii_text.h"

#include "platform/text_file.h"

// The search is case-sensitive, so "##galvora##" in the page does not count.
bool ContainsOwnPageMarker(std::string_view text) {
  return text.find(kOwnPageMarker) != std::string_view::npos;
}

// The checks run in order and the first failure ends the check. The trimmed path is kept in the
// result even when a later check fails.
OwnPageCheck CheckOwnPage(std::string_view path) {
  OwnPageCheck check;
  check.path = std::string(platform::TrimBlanks(path));
  if (check.path.empty()) {
    check.problem = OwnPageProblem::noPath;
    return check;
  }
  const std::optional<std::string> text = platform::ReadTextFile(check.path);
  if (!text) {
    check.problem = OwnPageProblem::unreadable;
    return check;
  }
  // The page's text is read only to find the marker; it is not kept in the result.
  if (!ContainsOwnPageMarker(*text)) check.problem = OwnPageProblem::noMarker;
  return check;
}

std::string_view OwnPageProblemText(OwnPageProblem problem) {
  switch (problem) {
    case OwnPageProblem::none:
      return {};
    case OwnPageProblem::noPath:
      return "Bitte wählen Sie eine Datei als Vorlage aus.";
    case OwnPageProblem::unreadable:
      return "Die ausgewählte Datei kann nicht geöffnet werden.";
    case OwnPageProblem::noMarker:
      return "Die Webseite (*.htm) muss den Platzhalter ##GALVORA## enthalten (Großschreibung und "
             "Rauten beachten).";
  }
  // This covers a value outside the enum's four, which gets an empty message like none.
  return {};
}
