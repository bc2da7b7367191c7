// Before an import or a run the settings pages' controls are taken into their
// values, so that the work reads what the user sees (caption options included).
#pragma once

class QWidget;

// Takes the controls of both settings pages of the main window that holds
// `page`; does nothing for a page outside a main window.
void TakeSettingsPagesValues(QWidget* page);
