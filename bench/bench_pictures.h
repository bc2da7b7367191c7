// Photograph-like pictures for the benchmark programs.
#pragma once

#include <FreeImage.h>

// Paints a 24-bit picture with soft light, objects with edges, texture at two
// scales and grain, so that it compresses as a photograph does; each `seed`
// gives another picture.
void PaintPhotograph(FIBITMAP* picture, unsigned seed);
