// EXIF and colour profile of WebP files (see webp_metadata.h).
#include "imaging/webp_metadata.h"

#include <webp/demux.h>

#include <memory>

#include "imaging/exif_block.h"
#include "imaging/xmp_caption.h"
#include "platform/regular_file.h"

namespace imaging {
namespace {

struct DemuxDeleter {
  void operator()(WebPDemuxer* demuxer) const noexcept { WebPDemuxDelete(demuxer); }
};

// The bytes of the first chunk named `fourcc`, or an empty text.
std::string ChunkOf(WebPDemuxer* demuxer, const char* fourcc) {
  WebPChunkIterator chunk;
  if (!WebPDemuxGetChunk(demuxer, fourcc, 1, &chunk)) return {};
  std::string bytes(reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size);
  WebPDemuxReleaseChunkIterator(&chunk);
  return bytes;
}

}  // namespace

std::string WebpFileBytes(const std::string& path) {
  // A file past the decodable size was refused before.
  const platform::RegularFile file(path);
  return file.Read(0, static_cast<std::size_t>(file.Size()));
}

void AttachWebpMetadata(FIBITMAP* picture, std::string_view file) {
  const WebPData data{reinterpret_cast<const uint8_t*>(file.data()), file.size()};
  const std::unique_ptr<WebPDemuxer, DemuxDeleter> demuxer(WebPDemux(&data));
  if (!demuxer) return;
  const std::uint32_t flags = WebPDemuxGetI(demuxer.get(), WEBP_FF_FORMAT_FLAGS);
  if (flags & EXIF_FLAG) AttachExifBlock(picture, ChunkOf(demuxer.get(), "EXIF"));
  if (flags & XMP_FLAG) AttachXmpCaption(picture, ChunkOf(demuxer.get(), "XMP "));
  if ((flags & ICCP_FLAG) && !FreeImage_GetICCProfile(picture)->data) {
    std::string profile = ChunkOf(demuxer.get(), "ICCP");
    if (!profile.empty()) FreeImage_CreateICCProfile(picture, profile.data(), static_cast<long>(profile.size()));
  }
}

}  // namespace imaging
