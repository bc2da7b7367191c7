// How many bytes a picture file must hold for the picture its header
// declares, read from the header alone. Several of FreeImage's readers decode
// a file that ends early without a word, filling the rest with black or
// garbage (BMP, TGA, PNM, PSD, TIFF with its directory first, and rarer types
// found by content), and its PSD reader can crash on one; a header that
// promises more than the file holds marks the file as damaged before decoding.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <optional>

#include "imaging/byte_fields.h"
#include "platform/regular_file.h"

struct PictureExtent {
  std::uint64_t bytes = 0;  // the file must hold at least this many
  bool exact = true;        // false: a lower bound only, for compressed data
};

// None where the header does not tell: types whose readers notice a short
// file themselves (JPEG, PNG, GIF and others), compressed data without a
// useful bound, headers that are not of `format`.
std::optional<PictureExtent> PromisedExtent(const platform::RegularFile& file, FREE_IMAGE_FORMAT format);

// The same for the types FreeImage recognises by content that the import
// lists under no name (picture_extent_other.cpp).
std::optional<PictureExtent> PromisedExtentOfOtherType(const platform::RegularFile& file, FREE_IMAGE_FORMAT format);
