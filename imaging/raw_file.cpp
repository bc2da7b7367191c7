// Reading camera raw files with LibRaw (see raw_file.h).
#include "imaging/raw_file.h"

#include <libraw/libraw.h>

#include <cstdint>
#include <ctime>
#include <memory>

#include "imaging/source_limits.h"

namespace imaging {
namespace {

// These deleters let every early return release the LibRaw handle and the processed image.
struct RawDeleter {
  void operator()(libraw_data_t* raw) const noexcept { libraw_close(raw); }
};
struct ProcessedDeleter {
  void operator()(libraw_processed_image_t* image) const noexcept { libraw_dcraw_clear_mem(image); }
};
using Raw = std::unique_ptr<libraw_data_t, RawDeleter>;
using Processed = std::unique_ptr<libraw_processed_image_t, ProcessedDeleter>;

// LibRaw's turn of the sensor picture as an EXIF orientation.
int OrientationOf(int flip) {
  // Flip 3 maps to orientation 3, 5 to 8 and 6 to 6. Every other value, 0 included, gives 1.
  switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
  }
}

std::string DateTimeOf(std::time_t stamp) {
  // A zero or negative stamp means no date. The text is local time in the 19-character EXIF form,
  // which the 20-byte buffer holds with its terminator; any other length yields "".
  if (stamp <= 0) return {};
  std::tm local{};
  if (!localtime_r(&stamp, &local)) return {};
  char text[20];
  return std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local) == 19 ? text : "";
}

// The file opened and its size checked; `failure` otherwise.
Raw Open(const std::string& path, std::string& failure) {
  // A failed libraw_init is reported as out of memory.
  Raw raw(libraw_init(0));
  if (!raw) {
    failure = "cannot be read: out of memory";
    return raw;
  }
  if (const int error = libraw_open_file(raw.get(), path.c_str()); error != LIBRAW_SUCCESS) {
    failure = std::string("is not a camera raw file LibRaw reads: ") + libraw_strerror(error);
    return nullptr;
  }
  const libraw_image_sizes_t& sizes = raw->sizes;
  // SizeRefusal judges the raw sensor size. An empty output size is refused as well. Any failure
  // returns null, which is what callers test.
  failure = SizeRefusal(sizes.raw_width, sizes.raw_height);
  if (failure.empty() && (sizes.width == 0 || sizes.height == 0)) failure = "declares no pixels";
  return failure.empty() ? std::move(raw) : nullptr;
}

}  // namespace

RawFile ReadRawFile(const std::string& path) {
  RawFile file;
  const Raw raw = Open(path, file.failure);
  if (!raw) return file;
  // Bit 4 of flip swaps the sides: a 6000x4000 sensor with flip 5 or 6 gives 4000x6000.
  const bool turned = (raw->sizes.flip & 4) != 0;
  file.width = turned ? raw->sizes.height : raw->sizes.width;
  file.height = turned ? raw->sizes.width : raw->sizes.height;
  CameraValues& camera = file.camera;
  camera.make = raw->idata.make;
  camera.model = raw->idata.model;
  camera.dateTime = DateTimeOf(raw->other.timestamp);
  camera.exposureSeconds = raw->other.shutter;
  camera.fNumber = raw->other.aperture;
  camera.focalLength = raw->other.focal_len;
  camera.isoSpeed = static_cast<int>(raw->other.iso_speed);
  camera.orientation = OrientationOf(raw->sizes.flip);
  // Only a JPEG thumbnail is kept; a thumbnail in any other format leaves the preview empty.
  if (libraw_unpack_thumb(raw.get()) == LIBRAW_SUCCESS && raw->thumbnail.tformat == LIBRAW_THUMBNAIL_JPEG &&
      raw->thumbnail.thumb && raw->thumbnail.tlength > 0) {
    file.preview.assign(raw->thumbnail.thumb, raw->thumbnail.tlength);
  }
  return file;
}

DevelopedRaw DevelopRawFile(const std::string& path) {
  DevelopedRaw developed;
  const Raw raw = Open(path, developed.failure);
  if (!raw) return developed;
  // These parameters are set before unpacking: the camera's white balance, 8 bits per channel,
  // sRGB.
  raw->params.use_camera_wb = 1;
  raw->params.output_bps = 8;
  raw->params.output_color = 1;  // sRGB
  // Each step runs only when the one before succeeded, so `error` holds the first failing code for
  // the message.
  int error = libraw_unpack(raw.get());
  if (error == LIBRAW_SUCCESS) error = libraw_dcraw_process(raw.get());
  const Processed image(error == LIBRAW_SUCCESS ? libraw_dcraw_make_mem_image(raw.get(), &error) : nullptr);
  if (error != LIBRAW_SUCCESS || !image) {
    developed.failure = std::string("cannot be developed: ") + libraw_strerror(error);
    return developed;
  }
  // The image must be 8-bit RGB holding at least width*height*3 bytes. Readers of `rgb` rely on
  // that to walk it as rows of three-byte pixels.
  if (image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 8 ||
      image->data_size < std::size_t{image->width} * image->height * 3) {
    developed.failure = "cannot be developed: LibRaw made no RGB picture of it (" + std::to_string(image->colors) +
                        " colours of " + std::to_string(image->bits) + " bits)";
    return developed;
  }
  developed.width = image->width;
  developed.height = image->height;
  // All data_size bytes are copied, so the result outlives `image`, which is freed on return.
  developed.rgb.assign(reinterpret_cast<const char*>(image->data), image->data_size);
  return developed;
}

}  // namespace imaging
