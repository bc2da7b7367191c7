// ConvertPicture: one source picture to its output pictures of every size,
// decoded once. This is what a worker process runs for each picture.
#pragma once

#include "imaging/convert_settings.h"
#include "imaging/picture_job.h"
#include "imaging/watermark.h"

namespace imaging {

// Marks, fitting, resampling, watermark and saving in the order the run relies
// on; every step that fails is in the outcome's problems and the next target
// is still tried. Reads only its arguments, so that several pictures may be
// converted at once.
PictureOutcome ConvertPicture(const PictureJob& job, const ConvertSettings& settings,
                              const PreparedWatermarks& watermarks);

}  // namespace imaging
