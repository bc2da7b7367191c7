// What every page and dialog of the window reaches besides its own widgets:
// the one project, the user's dialogs and the desktop. Owned by the main window
// (or by a test), outliving every page.
#pragma once

#include <functional>
#include <string>

class CProject;
class UserDialogs;

struct UiServices {
  CProject& project;
  UserDialogs& dialogs;
  // Hands a file, folder or address to the desktop (xdg-open); tests record it.
  std::function<void(const std::string& target)> openWithDesktop;
};
