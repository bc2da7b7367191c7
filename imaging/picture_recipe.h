// The recipe of one output picture: a fingerprint of everything that decides
// its bytes apart from the source itself. Two outputs of one source with the
// same recipe are the same file, so a run may keep or rename one it has.
#pragma once

#include <cstdint>

#include "imaging/convert_settings.h"
#include "imaging/picture_job.h"

namespace imaging {

// Raised whenever a change of the program changes the bytes it writes for the
// same source and settings; the decoding and encoding library's version counts too.
inline constexpr std::int64_t kConversionVersion = 2;

// `watermark` fingerprints the watermark file's contents (0 without one).
std::uint64_t PictureRecipe(const ConvertSettings& settings, std::uint64_t watermark, const PictureJob& job,
                            const PictureTarget& target);

}  // namespace imaging
