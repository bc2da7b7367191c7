// FreeImage decodes WebP pictures but leaves their EXIF, XMP and colour
// profile chunks behind; they are read here with libwebp's demuxer.
#pragma once

#include <FreeImage.h>

#include <string>
#include <string_view>

namespace imaging {

// The whole WebP file at `path`, read once for the decoder and its metadata
// chunks, which follow the picture data; empty when it cannot be read.
std::string WebpFileBytes(const std::string& path);

// Attaches the EXIF and ICC chunks of the WebP `file` to `picture`, and the
// caption of its XMP chunk.
void AttachWebpMetadata(FIBITMAP* picture, std::string_view file);

}  // namespace imaging
