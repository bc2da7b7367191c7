// The start of the window program: the name check, the folders and settings,
// one running copy, the image library, then the main window until it closes.
// The window front end supplies the two things only it can do.
#pragma once

#include <string>
#include <string_view>

class CProject;

class StartupFrontEnd {
 public:
  virtual ~StartupFrontEnd() = default;
  // A message box without owner, with the information icon and an OK button.
  virtual void ShowInformation(std::string_view caption, std::string_view text) = 0;
  // Runs the main window until it closes.
  virtual void RunMainWindow(CProject& project) = 0;
};

inline constexpr int kWrongProgramNameExit = -1;
inline constexpr std::string_view kSingleInstanceName = "OSTREL_GALVORA";
inline constexpr std::string_view kAlreadyRunningCaption = "Galvora";
inline constexpr std::string_view kAlreadyRunningText = "The program \"Ostrel Galvora\" is already running.";
inline constexpr std::string_view kSettingsFileCaption = "Galvora";

// The exit code of the process: -1 when the executable is not named as the
// program, else 0 (also when another copy is running, after telling the user).
int StartProgram(CProject& project, const std::string& executablePath, StartupFrontEnd& frontEnd);
