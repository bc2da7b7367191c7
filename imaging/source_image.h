// Opening a source picture of the project: the checks made before anything is
// decoded (a regular, readable file whose header declares a sane size) and the
// reason given when a file cannot be used.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <string>

#include "imaging/bitmap.h"
#include "imaging/source_limits.h"


struct DeclaredSize {
  int width = 0;
  int height = 0;
};

// Why `path` must not be opened at all, or an empty text: only a regular file
// is, as a FIFO would block its reader and a device may act on being opened.
std::string FileTypeRefusal(const std::string& path);

// Checks `path` without decoding its pixels: it must be a non-empty regular file
// that can be opened, whose header (for GIF and PSD read here, for the other
// formats by FreeImage without pixels) declares at most kMaxSourcePixels, and
// which holds all the picture data its header promises (see picture_extent.h).
// Returns why the file must not be decoded, or an empty text; `size` receives
// the declared size when the header could be read. Formats whose header
// FreeImage cannot read alone (besides GIF and PSD) pass with size 0 x 0.
std::string InspectSourceFile(const std::string& path, FREE_IMAGE_FORMAT format, DeclaredSize& size);

// The picture type that the first bytes of `path` show, when it is a regular
// file whose content a reader of this program takes; FIF_UNKNOWN otherwise.
FREE_IMAGE_FORMAT ContentFormatOf(const std::string& path);

// The picture type of `path` from its first bytes, the name only when the
// content tells nothing (or `path` is no regular file, which the checks then
// refuse with their own reason): a JPEG named .png is a JPEG, a folder named
// x.jpg still counts as JPEG by its name.
FREE_IMAGE_FORMAT SourceFormatOf(const std::string& path);

struct SourceImage {
  Bitmap picture;  // 24 bits per pixel; a JPEG may come decoded at a reduced size
  FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
  int width = 0;  // the full size of the source picture
  int height = 0;
  std::string failure;  // why there is no picture
  std::string warning;  // what the decoder had to patch up in a picture that did load
};

// Loads the picture at `path` (type by SourceFormatOf) as 24 bits per pixel. With
// `reducedSize` > 0 a JPEG may be decoded at 1/2, 1/4 or 1/8 as long as its
// larger side stays at least `reducedSize`; width and height stay the full size.
SourceImage LoadSourceImage(const std::string& path, int reducedSize);

// The header of the picture at `path`: its type, full size and metadata,
// without decoding its pixels where FreeImage can read the header alone (the
// picture then has no pixels); other types are decoded as LoadSourceImage does.
SourceImage LoadSourceHeader(const std::string& path);

// The item's format name for a FreeImage type ("Unknown" for the rest).
std::string FormatNameOf(FREE_IMAGE_FORMAT format);
