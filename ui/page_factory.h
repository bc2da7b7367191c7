// The six pages of the main window, in tab order, and where each is made.
#pragma once

#include <array>

class PageSlot;
class QWidget;
struct UiServices;

inline constexpr int kPageCount = 6;
inline constexpr std::array<const char*, kPageCount> kPageTitles = {
    "Projektauswahl", "Bild - Einstellungen", "Projekt - Einstellungen", "Bild- und Albumauswahl",
    "Erstellen", "Ausgabe"};
inline constexpr int kCreatePageIndex = 4;
inline constexpr int kOutputPageIndex = 5;

// The page at `index` (0 to 5), owned by `parent`; a placeholder with the tab's
// title where a page does not exist yet.
PageSlot* CreatePage(int index, UiServices& services, QWidget* parent);
