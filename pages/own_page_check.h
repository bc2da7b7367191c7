// The checks an own web page must pass before a run may use it: a path given,
// a file that can be read, and the marker that the block replaces. The
// own-template dialog shows the problem's message and stays open; the CLI
// refuses the page before anything is written.
#pragma once

#include <string>
#include <string_view>

// Where the generated block goes; found case-sensitively.
inline constexpr std::string_view kOwnPageMarker = "##GALVORA##";

// Caption of the dialog's messages about the chosen page.
inline constexpr std::string_view kOwnPageErrorCaption = "Fehler in der Vorlage";

enum class OwnPageProblem { none, noPath, unreadable, noMarker };

struct OwnPageCheck {
  OwnPageProblem problem = OwnPageProblem::none;
  std::string path;  // the given path without leading and trailing white space
};

bool ContainsOwnPageMarker(std::string_view text);

OwnPageCheck CheckOwnPage(std::string_view path);

// The dialog's message for a problem; empty for none.
std::string_view OwnPageProblemText(OwnPageProblem problem);
