// One case per page: each page engineer replaces the placeholder of their page.
#include "ui/page_factory.h"

#include "ui/placeholder_page.h"
#include "ui/tab_create.h"
#include "ui/tab_files.h"
#include "ui/tab_options.h"
#include "ui/tab_options2.h"
#include "ui/tab_project.h"
#include "ui/tab_output.h"
#include "ui/ui_services.h"
#include "model/project.h"

// The colours are read from the project once and handed only to pages 0 to 2. The indices follow
// kPageTitles, with 4 and 5 being the two output pages. Any other index gives nullptr, which the
// caller must handle.
PageSlot* CreatePage(int index, UiServices& services, QWidget* parent) {
  const ShellColours colours = ColoursOf(services.project);
  switch (index) {
    case 0: return new CTabProject(services, colours, parent);
    case 1: return new CTabOptions(services, colours, parent);
    case 2: return new CTabOptions2(services, colours, parent);
    case 3: return new CTabFiles(services, parent);
    case 4: return new CTabOutput(services, parent);
    case 5: return new CTabOutput2(services, parent);
    default: return nullptr;
  }
}
