// FreeImage decodes WebP pictures but leaves their EXIF, XMP and colour
// profile chunks behind; they are read here with libwebp's demuxer.
#pragma once

#include <FreeImage.h>

#include <string>

namespace imaging {

// Attaches the EXIF and ICC chunks of the WebP file at `path` to `picture`,
// and the caption of its XMP chunk.
void AttachWebpMetadata(FIBITMAP* picture, const std::string& path);

}  // namespace imaging
