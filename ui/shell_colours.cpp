// The project's start-up colours as Qt colours.
#include "ui/shell_colours.h"

#include "model/project.h"

namespace {

QColor ToQColor(const Rgb& colour) { return QColor(colour.r, colour.g, colour.b); }

}  // namespace

ShellColours ColoursOf(const CProject& project) {
  return {ToQColor(project.frameColor), ToQColor(project.panelColor), ToQColor(project.labelTextColor),
          ToQColor(project.windowColor)};
}
