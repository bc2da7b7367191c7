// EXIF that arrives as a bare TIFF block (from a HEIF or WebP container, or
// made from a raw file's values), attached to a picture as FreeImage's own
// JPEG reader would attach it, so that captions, camera texts and the
// orientation are read from every type in one way.
#pragma once

#include <FreeImage.h>

#include <string>
#include <string_view>

#include "imaging/camera_values.h"

namespace imaging {

// Attaches the tags of `tiff` (beginning "II*\0" or "MM\0*"; an "Exif\0\0"
// in front is skipped) to `picture`. False when the block cannot be read.
bool AttachExifBlock(FIBITMAP* picture, std::string_view tiff);

// The camera values of a raw file as an EXIF block; empty texts and zero
// numbers are left out.
std::string ExifBlockOf(const CameraValues& values);

}  // namespace imaging
