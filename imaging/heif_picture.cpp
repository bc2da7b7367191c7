// HEIF and AVIF through libheif (see heif_picture.h).
#include "imaging/heif_picture.h"

#include <libheif/heif.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/exif_block.h"
#include "imaging/nclx_profile.h"
#include "imaging/source_limits.h"
#include "imaging/xmp_caption.h"
#include "platform/regular_file.h"

namespace imaging {
namespace {

// Each deleter passes its object to libheif's matching release call, so every early return in
// OpenPrimary and DecodeHeif frees whatever had already been obtained.
struct ContextDeleter {
  void operator()(heif_context* context) const noexcept { heif_context_free(context); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* handle) const noexcept { heif_image_handle_release(handle); }
};
struct ImageDeleter {
  void operator()(heif_image* image) const noexcept { heif_image_release(image); }
};
struct OptionsDeleter {
  void operator()(heif_decoding_options* options) const noexcept { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;
using Options = std::unique_ptr<heif_decoding_options, OptionsDeleter>;

// libheif's own message when it has text, otherwise the bare code, for example "libheif error 2".
std::string Reason(const heif_error& error) {
  return error.message && *error.message ? error.message : "libheif error " + std::to_string(error.code);
}

// The primary image's handle, with the size it is shown at.
struct Primary {
  // Declared before `handle` so that, with members destroyed in reverse order, the handle is
  // released before the context that holds it is freed.
  Context context;
  Handle handle;
  // Carries the declared size, or a non-empty `failure` telling which step stopped.
  HeifPicture result;
};

// The steps run in order (allocate a context, read the file, take the primary handle, check the
// size), and the first that fails sets `failure` and returns. Callers must check `failure` before
// using `handle`.
Primary OpenPrimary(const std::string& path) {
  Primary primary;
  primary.context.reset(heif_context_alloc());
  if (!primary.context) {
    primary.result.failure = "cannot be read: out of memory";
    return primary;
  }
  // Sizes are judged by this program's own limit, so that a bomb is told as one.
  heif_context_set_maximum_image_size_limit(primary.context.get(), 1 << 20);
  heif_error error = heif_context_read_from_file(primary.context.get(), path.c_str(), nullptr);
  if (error.code != heif_error_Ok) {
    primary.result.failure = "is not a readable HEIF file: " + Reason(error);
    return primary;
  }
  heif_image_handle* handle = nullptr;
  error = heif_context_get_primary_image_handle(primary.context.get(), &handle);
  // Taken into ownership before the error is checked, so a handle given along with an error is
  // still released.
  primary.handle.reset(handle);
  if (error.code != heif_error_Ok) {
    primary.result.failure = "has no readable primary picture: " + Reason(error);
    return primary;
  }
  primary.result.width = heif_image_handle_get_width(handle);
  primary.result.height = heif_image_handle_get_height(handle);
  // SizeRefusal's text becomes the failure, and callers treat any non-empty text as a refusal.
  primary.result.failure = SizeRefusal(primary.result.width, primary.result.height);
  return primary;
}

// Whether the file turns or mirrors its picture itself: libheif then shows it
// upright, and an EXIF orientation (which phones write as well) must not turn
// it again. Both properties sit in the metadata at the start of the file.
bool TurnsItself(const std::string& path) {
  // Only the first 64 KiB are searched, and any occurrence of either box name there counts. A
  // property stored further in is not seen.
  const std::string head = platform::RegularFile(path).Read(0, 1 << 16);
  return head.find("irot") != std::string::npos || head.find("imir") != std::string::npos;
}

// EXIF and XMP blocks take a few kilobytes; a file that declares more than this
// for one is not asked for the bytes.
constexpr std::size_t kMaxMetadataBytes = std::size_t{4} << 20;

void AttachExif(FIBITMAP* picture, const heif_image_handle* handle, bool turnsItself) {
  heif_item_id id = 0;
  // Only the first Exif block is asked for. With none, nothing is attached.
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1) return;
  const std::size_t size = heif_image_handle_get_metadata_size(handle, id);
  // Fewer than four bytes cannot hold the offset field.
  if (size < 4 || size > kMaxMetadataBytes) return;
  std::string block(size, '\0');
  if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return;
  // Four bytes tell where the TIFF header starts after them.
  const std::uint32_t offset = (std::uint32_t{static_cast<unsigned char>(block[0])} << 24) |
                               (static_cast<unsigned char>(block[1]) << 16) |
                               (static_cast<unsigned char>(block[2]) << 8) | static_cast<unsigned char>(block[3]);
  // `size - 4` cannot wrap because size is at least 4. An offset past the block would make
  // `substr` throw. An offset of exactly `size - 4` leaves an empty view, which AttachExifBlock
  // refuses. Offset 0 means the TIFF header starts at byte 4.
  if (offset > size - 4) return;
  if (!AttachExifBlock(picture, std::string_view(block).substr(4 + offset))) return;
  // Removed only after the EXIF was attached, so the picture is not turned a second time.
  if (turnsItself) FreeImage_SetMetadata(FIMD_EXIF_MAIN, picture, "Orientation", nullptr);
}

// The colours the file gives as code points, as an ICC profile; empty for sRGB's.
std::string NclxProfileOf(const heif_image_handle* handle) {
  heif_color_profile_nclx* nclx = nullptr;
  // On failure, or with no profile given, the result is empty and nothing is attached.
  if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx) return {};
  // Frees the libheif structure on return. Its fields are copied out below while it is still
  // alive.
  const std::unique_ptr<heif_color_profile_nclx, decltype(&heif_nclx_color_profile_free)> owned(
      nclx, heif_nclx_color_profile_free);
  return ProfileOfNclx({static_cast<int>(nclx->color_primaries),
                        static_cast<int>(nclx->transfer_characteristics),
                        {nclx->color_primary_red_x, nclx->color_primary_red_y},
                        {nclx->color_primary_green_x, nclx->color_primary_green_y},
                        {nclx->color_primary_blue_x, nclx->color_primary_blue_y},
                        {nclx->color_primary_white_x, nclx->color_primary_white_y}});
}

void AttachHeifProfile(FIBITMAP* picture, const heif_image_handle* handle) {
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
  std::string profile;
  // Both types carry raw ICC bytes, which are used as they are. A failed copy clears them so that
  // a partial profile is never attached.
  if (type == heif_color_profile_type_rICC || type == heif_color_profile_type_prof) {
    profile.resize(heif_image_handle_get_raw_color_profile_size(handle));
    if (!profile.empty() && heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok) {
      profile.clear();
    }
  } else if (type == heif_color_profile_type_nclx) {
    profile = NclxProfileOf(handle);
  }
  // Any other profile type, or a profile that is empty or failed, leaves the picture without one.
  if (!profile.empty()) FreeImage_CreateICCProfile(picture, profile.data(), static_cast<long>(profile.size()));
}

void AttachXmp(FIBITMAP* picture, const heif_image_handle* handle) {
  // At most eight mime blocks are examined. The first with the XMP content type ends the search
  // even when it is too large or cannot be read.
  heif_item_id ids[8] = {};
  const int count = heif_image_handle_get_list_of_metadata_block_IDs(handle, "mime", ids, 8);
  for (int i = 0; i < count; ++i) {
    const char* type = heif_image_handle_get_metadata_content_type(handle, ids[i]);
    if (!type || std::strcmp(type, "application/rdf+xml") != 0) continue;
    const std::size_t size = heif_image_handle_get_metadata_size(handle, ids[i]);
    if (size > kMaxMetadataBytes) return;
    std::string packet(size, '\0');
    if (heif_image_handle_get_metadata(handle, ids[i], packet.data()).code == heif_error_Ok) {
      AttachXmpCaption(picture, packet);
    }
    return;
  }
}

// TurnsItself opens the file again by path, independently of the libheif context.
void AttachMetadata(FIBITMAP* picture, const heif_image_handle* handle, const std::string& path) {
  AttachExif(picture, handle, TurnsItself(path));
  AttachXmp(picture, handle);
  AttachHeifProfile(picture, handle);
}

}  // namespace

// The metadata is attached to a 1 x 1 picture, so callers read captions and orientation as they
// would from a decoded picture, with nothing decoded. The width and height come from the handle.
HeifPicture ReadHeifHeader(const std::string& path) {
  Primary primary = OpenPrimary(path);
  // Moved out of the local Primary, whose context and handle are freed on return.
  if (!primary.result.failure.empty()) return std::move(primary.result);
  primary.result.picture.reset(FreeImage_Allocate(1, 1, 24));
  if (!primary.result.picture) {
    primary.result.failure = "cannot be read: out of memory";
    return std::move(primary.result);
  }
  AttachMetadata(primary.result.picture.get(), primary.handle.get(), path);
  return std::move(primary.result);
}

HeifPicture DecodeHeif(const std::string& path) {
  Primary primary = OpenPrimary(path);
  HeifPicture& result = primary.result;
  if (!result.failure.empty()) return std::move(result);
  // If allocation fails, decoding still proceeds with null options.
  Options options(heif_decoding_options_alloc());
  // Deeper samples are reduced to 8 bits, so the interleaved plane holds three bytes per pixel, as
  // the copy loop assumes.
  if (options) options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  const heif_error error = heif_decode_image(primary.handle.get(), &decoded, heif_colorspace_RGB,
                                             heif_chroma_interleaved_RGB, options.get());
  // Owned before the error check, so an image returned alongside an error is released as well.
  const Image image(decoded);
  if (error.code != heif_error_Ok || !image) {
    result.failure = "cannot be decoded: " + Reason(error);
    return std::move(result);
  }
  int stride = 0;
  const std::uint8_t* rows = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  // The decoded plane's own size is used for allocating and copying, and it also replaces the
  // handle's size in the result.
  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (!rows || width <= 0 || height <= 0) {
    result.failure = "cannot be decoded: the decoder gave no pixels";
    return std::move(result);
  }
  result.picture.reset(FreeImage_Allocate(width, height, 24));
  if (!result.picture) {
    result.failure = "cannot be decoded: out of memory";
    return std::move(result);
  }
  // libheif's rows run top down in R, G, B; FreeImage's bottom up in its own order.
  for (int y = 0; y < height; ++y) {
    // Rows may be padded beyond `width * 3`, so each start comes from the stride. The `ptrdiff_t`
    // keeps `y * stride` from overflowing an int.
    const std::uint8_t* from = rows + static_cast<std::ptrdiff_t>(y) * stride;
    // The top source row (y = 0) goes to scan line `height - 1`.
    BYTE* to = FreeImage_GetScanLine(result.picture.get(), height - 1 - y);
    for (int x = 0; x < width; ++x, from += 3, to += 3) {
      // The FI_RGBA_* indices place each channel in FreeImage's byte order for the platform.
      to[FI_RGBA_RED] = from[0];
      to[FI_RGBA_GREEN] = from[1];
      to[FI_RGBA_BLUE] = from[2];
    }
  }
  result.width = width;
  result.height = height;
  AttachMetadata(result.picture.get(), primary.handle.get(), path);
  return std::move(result);
}

}  // namespace imaging
