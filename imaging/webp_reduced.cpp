// WebP pictures decoded at a reduced size (see webp_reduced.h).
#include "imaging/webp_reduced.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <vector>


namespace imaging {

Bitmap DecodeWebpReduced(std::string_view file, int longerSide) {
  const auto* data = reinterpret_cast<const uint8_t*>(file.data());
  // The config must be initialised before WebPGetFeatures fills config.input and before the
  // scaling options are set.
  WebPDecoderConfig config;
  if (longerSide <= 0 || !WebPInitDecoderConfig(&config) ||
      WebPGetFeatures(data, file.size(), &config.input) != VP8_STATUS_OK) {
    return {};
  }
  const int width = config.input.width, height = config.input.height;
  if (width <= 0 || height <= 0 || std::max(width, height) <= longerSide) return {};
  // Only shrinking is done. Example: 4000 x 3000 with longerSide 1000 gives scale 0.25 and an
  // output of 1000 x 750.
  const double scale = static_cast<double>(longerSide) / std::max(width, height);
  // Adding 0.5 rounds to the nearest pixel. The max of 1 keeps a thin strip visible: 8000 x 10 at
  // 1000 gives 1.75, which becomes 1 pixel.
  const int outWidth = std::max(1, static_cast<int>(width * scale + 0.5));
  const int outHeight = std::max(1, static_cast<int>(height * scale + 0.5));
  config.options.use_scaling = 1;
  config.options.scaled_width = outWidth;
  config.options.scaled_height = outHeight;
  // Rows from the top in FreeImage's byte order, turned over below.
  std::vector<uint8_t> pixels(static_cast<std::size_t>(outWidth) * outHeight * 3);
  config.output.colorspace = MODE_BGR;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels.data();
  config.output.u.RGBA.stride = outWidth * 3;
  config.output.u.RGBA.size = pixels.size();
  const bool decoded = WebPDecode(data, file.size(), &config) == VP8_STATUS_OK;
  // With external memory the decoder does not own the pixels, so this call releases only its own
  // state. The vector still holds the decoded rows.
  WebPFreeDecBuffer(&config.output);
  if (!decoded) return {};
  Bitmap picture(FreeImage_Allocate(outWidth, outHeight, 24));
  if (!picture) return {};
  for (int y = 0; y < outHeight; ++y) {
    // FreeImage stores its rows bottom-up, so decoded row 0, the top row, goes to the last scan
    // line.
    std::memcpy(FreeImage_GetScanLine(picture.get(), outHeight - 1 - y),
                pixels.data() + static_cast<std::size_t>(y) * outWidth * 3, static_cast<std::size_t>(outWidth) * 3);
  }
  return picture;
}

}  // namespace imaging
