// What the main window asks of each of its six pages. A page is a QWidget that
// implements this interface; the main window keeps the pointer, the tab widget
// owns the widget.
#pragma once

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
};
