// A page slot that shows only its title: stands in for a page not built yet.
#pragma once

#include "ui/page_slot.h"
#include "ui/tab_page_base.h"

class PlaceholderPage : public CTabPageBase, public PageSlot {
  Q_OBJECT
 public:
  PlaceholderPage(const QString& title, const ShellColours& colours, QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  void SetUpPage() override {}
  void ShowValues() override {}
  bool TakeValues() override { return true; }
  void PageEntered() override {}
  void NewProject() override {}
};
