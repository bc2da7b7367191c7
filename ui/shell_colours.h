// The four colours the window's own controls paint with, taken from the
// project's start-up values so that every control agrees with every page.
#pragma once

#include <QColor>

class CProject;

struct ShellColours {
  QColor frame{128, 128, 128};      // lines of frames, tabs and section headers
  QColor panel{239, 239, 239};      // inside of section frames, unset colour swatches
  QColor labelText{0, 0, 0};        // labels and section headers
  QColor window{224, 224, 224};     // window background, below a page's tile
};

ShellColours ColoursOf(const CProject& project);
