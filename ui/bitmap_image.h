// FreeImage pictures as Qt images, for the lists that show thumbnails and
// control-set previews. FreeImage keeps rows bottom-up in BGRA order.
#pragma once

#include <FreeImage.h>

#include <QImage>

// A deep copy of a 24- or 32-bit picture, top row first; a null image for any
// other depth or no picture. 32-bit pictures keep their alpha.
QImage ToQImage(FIBITMAP* picture);
