// Camera raw files as FreeImage pictures (see raw_picture.h).
#include "imaging/raw_picture.h"

#include <algorithm>

#include "imaging/exif_block.h"
#include "imaging/raw_file.h"

namespace imaging {
namespace {

// The preview when it shows (nearly) the sensor's whole size: a small one
// would make soft large outputs.
bool IsFullSize(const RawFile& file, int previewWidth, int previewHeight) {
  // Longest sides are compared, so the preview's turn does not matter. For a 6000x4000 sensor, a
  // 4608x3072 preview gives 18432 >= 18000 and is kept; a 1620x1080 one is dropped.
  return 4 * std::max(previewWidth, previewHeight) >= 3 * std::max(file.width, file.height);
}

// The stream reads the string's own buffer, which is why `jpeg` is taken by non-const reference.
// FIF_LOAD_NOPIXELS reads only the header.
Bitmap PreviewHeader(std::string& jpeg) {
  MemoryStream memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size())));
  return Bitmap(memory ? FreeImage_LoadFromMemory(FIF_JPEG, memory.get(), FIF_LOAD_NOPIXELS) : nullptr);
}

// The file with its preview dropped when that is not full size; the size is
// then the preview's, turned by the camera values' orientation.
RawFile ReadWithPreview(const std::string& path) {
  // A preview whose header cannot be read is dropped like a small one, leaving the developed size.
  RawFile file = ReadRawFile(path);
  if (!file.failure.empty() || file.preview.empty()) return file;
  const Bitmap header = PreviewHeader(file.preview);
  const int width = header ? static_cast<int>(FreeImage_GetWidth(header.get())) : 0;
  const int height = header ? static_cast<int>(FreeImage_GetHeight(header.get())) : 0;
  if (!header || !IsFullSize(file, width, height)) {
    file.preview.clear();
    return file;
  }
  file.width = width;
  file.height = height;
  return file;
}

}  // namespace

RawPicture ReadRawHeader(const std::string& path) {
  RawFile file = ReadWithPreview(path);
  RawPicture result;
  result.failure = file.failure;
  if (!file.failure.empty()) return result;
  // A developed picture comes upright.
  if (file.preview.empty()) file.camera.orientation = 1;
  // A 1x1 placeholder that only carries the EXIF block; the real size goes in result.width and
  // result.height.
  result.picture.reset(FreeImage_Allocate(1, 1, 24));
  if (!result.picture) {
    result.failure = "cannot be read: out of memory";
    return result;
  }
  result.width = file.width;
  result.height = file.height;
  AttachExifBlock(result.picture.get(), ExifBlockOf(file.camera));
  return result;
}

RawPicture DecodeRaw(const std::string& path) {
  RawFile file = ReadWithPreview(path);
  RawPicture result;
  result.failure = file.failure;
  if (!file.failure.empty()) return result;
  // A damaged full-size preview fails the file instead of falling back to development.
  if (!file.preview.empty()) {
    MemoryStream memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(file.preview.data()),
                                             static_cast<DWORD>(file.preview.size())));
    result.picture.reset(memory ? FreeImage_LoadFromMemory(FIF_JPEG, memory.get(), 0) : nullptr);
    if (!result.picture) {
      result.failure = "cannot be decoded: its embedded preview is damaged";
      return result;
    }
  } else {
    const DevelopedRaw developed = DevelopRawFile(path);
    if (!developed.failure.empty()) {
      result.failure = developed.failure;
      return result;
    }
    file.camera.orientation = 1;
    result.picture.reset(FreeImage_Allocate(developed.width, developed.height, 24));
    if (!result.picture) {
      result.failure = "cannot be developed: out of memory";
      return result;
    }
    const unsigned char* from = reinterpret_cast<const unsigned char*>(developed.rgb.data());
    // LibRaw rows run from the top and FreeImage scan lines from the bottom, so row y goes to line
    // height-1-y. The FI_RGBA_* indices put each channel at FreeImage's byte position.
    for (int y = 0; y < developed.height; ++y) {
      BYTE* to = FreeImage_GetScanLine(result.picture.get(), developed.height - 1 - y);
      for (int x = 0; x < developed.width; ++x, from += 3, to += 3) {
        to[FI_RGBA_RED] = from[0];
        to[FI_RGBA_GREEN] = from[1];
        to[FI_RGBA_BLUE] = from[2];
      }
    }
  }
  // The size is taken from the decoded bitmap, not from the header's values.
  result.width = static_cast<int>(FreeImage_GetWidth(result.picture.get()));
  result.height = static_cast<int>(FreeImage_GetHeight(result.picture.get()));
  // The EXIF block is added after decoding. It carries the camera's orientation for a preview, or
  // 1 for a developed picture.
  AttachExifBlock(result.picture.get(), ExifBlockOf(file.camera));
  return result;
}

}  // namespace imaging
