// The picture types this program reads beyond FreeImage's own: HEIF (HEIC)
// and AVIF through libheif, and camera raw files through LibRaw. They travel
// as FREE_IMAGE_FORMAT values like the others, numbered where FreeImage has
// none, so that the checks and the decoding choose by one value.
#pragma once

#include <FreeImage.h>

#include <string>
#include <string_view>

inline constexpr FREE_IMAGE_FORMAT kFifHeif = static_cast<FREE_IMAGE_FORMAT>(48);
inline constexpr FREE_IMAGE_FORMAT kFifAvif = static_cast<FREE_IMAGE_FORMAT>(49);

inline bool IsHeifFamily(FREE_IMAGE_FORMAT format) { return format == kFifHeif || format == kFifAvif; }

// HEIF or AVIF when the first bytes are an ISO media file whose brands say
// so; FIF_UNKNOWN otherwise.
FREE_IMAGE_FORMAT HeifFamilyOf(std::string_view head);

// The raw formats of the cameras LibRaw knows, by the names their files
// carry: lower case, with the dot.
inline constexpr std::string_view kRawExtensions[] = {
    ".dng", ".cr2", ".cr3", ".crw", ".nef", ".nrw", ".arw", ".srf", ".sr2", ".orf", ".rw2", ".raf",
    ".pef", ".srw", ".x3f", ".3fr", ".erf", ".kdc", ".dcr", ".mrw", ".mos", ".iiq", ".rwl", ".mef"};

// Whether the file name ends in one of the camera raw extensions.
bool HasRawExtension(std::string_view fileName);

// Whether this program decodes pictures of `format`.
bool ReadsPictureType(FREE_IMAGE_FORMAT format);
