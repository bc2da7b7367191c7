// The watermark of a run: loaded once, brought to the depth it is pasted at,
// scaled for each size's box, and stamped into each picture.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/convert_settings.h"
#include "imaging/fit_to_box.h"
#include "imaging/run_report.h"

namespace imaging {

// The watermark scaled for each size (24 bits, or 32 bits when it has
// transparency) and the box it was made for; 0 x 0 when none was made.
struct PreparedWatermarks {
  Bitmap watermarkA, watermarkB, watermarkC;
  Size watermarkBoxA, watermarkBoxB, watermarkBoxC;
  bool loaded = false;  // the file was read and converted
};

// The watermark of `settings` made ready for its sizes; what went wrong goes
// into `problems`. Nothing is prepared without a watermark file.
PreparedWatermarks PrepareWatermarks(const ConvertSettings& settings, std::vector<ReportEntry>& problems);

// Stamps the prepared watermark of box (boxWidth, boxHeight) into `picture`;
// may replace it by a composite. False when the watermark could not be placed.
bool StampWatermark(Bitmap& picture, std::int32_t boxWidth, std::int32_t boxHeight,
                    const PreparedWatermarks& watermarks, const ConvertSettings& settings);

}  // namespace imaging
