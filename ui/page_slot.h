// What the main window asks of each of its six pages. A page is a QWidget that
// implements this interface; the main window keeps the pointer, the tab widget
// owns the widget.
#pragma once

#include <string>

class QWidget;

class PageSlot {
 public:
  virtual ~PageSlot() = default;
  virtual QWidget* Widget() = 0;
  // Once, after all six pages exist: lists, texts, first values.
  virtual void SetUpPage() = 0;
  // The project's values into the controls.
  virtual void ShowValues() = 0;
  // The controls into the project's values. False, after telling the user,
  // when a field cannot be read; every other field is still taken over.
  virtual bool TakeValues() = 0;
  // The page became the current one (by button, tab or key).
  virtual void PageEntered() = 0;
  // "Neues Projekt", after the user said yes and the project was emptied.
  virtual void NewProject() = 0;

  // The command of the bottom row's right button where the page has one
  // ("Erstellen" runs the create page's "Projekt erstellen").
  virtual void RunPageCommand() {}

  // Window actions of the core that show on a page. The main window passes
  // each to every page on the user-interface thread; a page overrides those it shows.
  virtual void ShowAnimation(bool /*running*/) {}
  virtual void RefreshAlbumViews() {}
  virtual void RedrawAlbumEntries() {}
  virtual void ShowOutputSummary() {}
  virtual void PointPreview(const std::string& /*path*/) {}
  virtual void ShowWarning(const std::string& /*text*/) {}
  // The progress line of a run or an import, as the bottom row shows it.
  virtual void ShowProgress(const std::string& /*text*/) {}
  // A job (a run, an import, list thumbnails) has ended and the window is unlocked again.
  virtual void WorkFinished() {}
};
