// The "Bi-Cubic" resampling: Keys' cubic convolution with a = -3/4, the
// bicubic of most image editors. FreeImage's bicubic is the smoother
// Mitchell-Netravali cubic, which loses about 1.7 dB of luma PSNR against a
// Lanczos resample of the full picture where this one loses about 0.2.
#pragma once

#include <FreeImage.h>

#include "imaging/bitmap.h"

namespace imaging {

// `picture` (24 bits per pixel) resampled to width x height; none when out of memory.
Bitmap ResampleBicubic(FIBITMAP* picture, int width, int height);

}  // namespace imaging
