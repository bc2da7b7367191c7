// Decoding a source file by its type (see decode_source.h).
#include "imaging/decode_source.h"

#include "imaging/heif_picture.h"
#include "imaging/raw_picture.h"
#include "imaging/source_formats.h"
#include "imaging/webp_metadata.h"
#include "imaging/webp_reduced.h"

namespace imaging {
namespace {

template <class Picture>
DecodedSource From(Picture decoded) {
  return {std::move(decoded.picture), decoded.width, decoded.height, std::move(decoded.failure)};
}

}  // namespace

bool HasOwnHeaderReader(FREE_IMAGE_FORMAT format) { return IsHeifFamily(format) || format == FIF_RAW; }

DecodedSource DecodeSource(const std::string& path, FREE_IMAGE_FORMAT format, int flags) {
  if (IsHeifFamily(format)) return From(DecodeHeif(path));
  if (format == FIF_RAW) return From(DecodeRaw(path));
  // A reduced size is asked for in the JPEG flags' upper half. libwebp's
  // scaler averages areas, which blurs more than libjpeg's reduced decode:
  // it gets twice the size.
  if (format == FIF_WEBP && (flags >> 16) > 0) {
    DecodedSource reduced{DecodeWebpReduced(path, 2 * (flags >> 16)), 0, 0, {}};
    if (reduced.picture) {
      AttachWebpMetadata(reduced.picture.get(), path);
      return reduced;
    }
  }
  DecodedSource decoded{Bitmap(FreeImage_Load(format, path.c_str(), format == FIF_WEBP ? 0 : flags)), 0, 0, {}};
  if (decoded.picture && format == FIF_WEBP) AttachWebpMetadata(decoded.picture.get(), path);
  return decoded;
}

DecodedSource DecodeSourceHeader(const std::string& path, FREE_IMAGE_FORMAT format) {
  if (IsHeifFamily(format)) return From(ReadHeifHeader(path));
  if (format == FIF_RAW) return From(ReadRawHeader(path));
  return {};
}

}  // namespace imaging
