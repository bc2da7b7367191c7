// The add-files dialog's filter in Qt's syntax: the seven entries of the import,
// each matching its extensions in any case (IMG_1.JPG as well as img_1.jpg).
#pragma once

#include <QString>
#include <string_view>

// "All Image Formats (*.[jJ][pP][gG] ...);;JPEG Image Format (*.jpg,...) (...);;..."
// from a filter text of entry and pattern pairs separated by "|".
QString ImportFileDialogFilter(std::string_view pairs);
QString ImportFileDialogFilter();
