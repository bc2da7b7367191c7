// The settings pages are found through the main window that owns the page.
#include "ui/settings_takeover.h"

#include "ui/main_window.h"
#include "ui/page_slot.h"

void TakeSettingsPagesValues(QWidget* page) {
  auto* window = qobject_cast<CGalvoraDlg*>(page->window());
  if (!window) return;
  for (int index : {1, 2}) {
    if (PageSlot* settings = window->page(index)) settings->TakeValues();
  }
}
