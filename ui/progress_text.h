// The German line under a busy window: what is being done, how far, and about
// how long it will still take ("Größe B: Bild 12 von 340 – noch etwa 2 min").
#pragma once

#include <QString>
#include <optional>

#include "model/window_actions.h"

// Seconds still needed for `count` files when `index` is being worked on and
// `elapsedSeconds` have passed since the first; nothing until one file is done.
std::optional<int> EstimateSecondsLeft(int index, int count, double elapsedSeconds);

// The line for `progress`; the count is left out while the total is unknown (0).
QString ProgressText(const Progress& progress, std::optional<int> secondsLeft);

inline const QString kCancellingText = QString::fromUtf8("Wird abgebrochen \u2026");
