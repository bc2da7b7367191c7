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

// A reduced size is asked for in the JPEG flags' upper half. libwebp's scaler
// averages areas, which blurs more than libjpeg's reduced decode: it gets
// twice the size. One read of the file serves the decoder and the metadata.
DecodedSource DecodeWebp(const std::string& path, int flags) {
  std::string file = WebpFileBytes(path);
  DecodedSource decoded;
  if ((flags >> 16) > 0) decoded.picture = DecodeWebpReduced(file, 2 * (flags >> 16));
  if (!decoded.picture) {
    const MemoryStream memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(file.data()),
                                                   static_cast<DWORD>(file.size())));
    if (memory) decoded.picture.reset(FreeImage_LoadFromMemory(FIF_WEBP, memory.get(), 0));
  }
  if (decoded.picture) AttachWebpMetadata(decoded.picture.get(), file);
  return decoded;
}

}  // namespace

bool HasOwnHeaderReader(FREE_IMAGE_FORMAT format) { return IsHeifFamily(format) || format == FIF_RAW; }

DecodedSource DecodeSource(const std::string& path, FREE_IMAGE_FORMAT format, int flags) {
  if (IsHeifFamily(format)) return From(DecodeHeif(path));
  if (format == FIF_RAW) return From(DecodeRaw(path));
  if (format == FIF_WEBP) return DecodeWebp(path, flags);
  return {Bitmap(FreeImage_Load(format, path.c_str(), flags)), 0, 0, {}};
}

DecodedSource DecodeSourceHeader(const std::string& path, FREE_IMAGE_FORMAT format) {
  if (IsHeifFamily(format)) return From(ReadHeifHeader(path));
  if (format == FIF_RAW) return From(ReadRawHeader(path));
  return {};
}

}  // namespace imaging
