// The copy of an unsaved project that the window keeps in the configuration
// folder while it runs, so that a crash or a killed session loses nothing: the
// next start finds it and offers it back. It is written on its own thread, so
// a large project never holds up the window, and removed once the user has
// saved the project or chosen to drop the changes.
#pragma once

#include <future>
#include <string>

class ProjectAutosave {
 public:
  // `folder` ends with "/"; an empty folder keeps nothing.
  explicit ProjectAutosave(std::string folder);
  ~ProjectAutosave();
  ProjectAutosave(const ProjectAutosave&) = delete;
  ProjectAutosave& operator=(const ProjectAutosave&) = delete;

  // Where the copy lies: give this path to ProjectFileText, so that its relative paths fit.
  std::string path() const;
  // Keeps `text` (a project file's text) and the project's own file path, on a
  // thread of its own; nothing happens when the text is what was kept last.
  void Keep(std::string text, std::string projectFile);
  // Waits until the last Keep is on the disk.
  void Finish();
  // The changes were saved or dropped: the copy goes.
  void Forget();

  // A copy left by an earlier run that ended without saving or dropping it.
  bool HasCopy() const;
  // The project file the copy belonged to; empty for a project never saved.
  std::string CopiedProjectFile() const;

 private:
  std::string folder_;
  std::string lastText_;
  std::future<void> writing_;
};
