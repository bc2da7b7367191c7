// Resampling with the filters of the "Algorithmus" entries, written for speed:
// a picture is reduced from a decode at twice the output's size, so the
// resampling is a large part of each conversion.
//
// Box, Bi-Linear and B-Spline are the kernels FreeImage names so. "Bi-Cubic"
// is Keys' cubic convolution with a = -3/4, the bicubic of most image editors:
// FreeImage's is the smoother Mitchell-Netravali cubic, which loses about
// 1.7 dB of luma PSNR against a Lanczos resample of the full picture where this
// one loses about 0.2.
#pragma once

#include <FreeImage.h>

#include "imaging/bitmap.h"

namespace imaging {

// Whether ResampleWithFilter has its own kernel for this FREE_IMAGE_FILTER.
bool HasOwnKernel(int filterIndex);

// `picture` (24 bits per pixel) resampled to width x height with the filter
// numbered as FREE_IMAGE_FILTER; none when out of memory or without a kernel.
Bitmap ResampleWithFilter(FIBITMAP* picture, int width, int height, int filterIndex);

}  // namespace imaging
