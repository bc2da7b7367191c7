// Saving output pictures (see picture_output.h). The file is encoded in
// memory first, so that a failed encoder never leaves a file behind and the
// IPTC block of a JPEG can be completed before the bytes reach the disk.
#include "imaging/picture_output.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "imaging/iptc_charset.h"
#include "imaging/picture_tools.h"
#include "imaging/bitmap.h"
#include "imaging/freeimage_messages.h"
#include "platform/file_system.h"

namespace imaging {
namespace {

struct OutputFormat {
  FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
  int flags = 0;
};

// Maps the request's format number to a FreeImage format and save flags. For JPEG the quality
// itself is passed as the flags. Any number outside 0 to 4 gives FIF_UNKNOWN, which SavePicture
// turns into a problem.
OutputFormat FormatOf(const OutputRequest& request) {
  switch (request.formatIndex) {
    case 0: return {FIF_JPEG, request.quality};
    case 1: return {FIF_PNG, 0};
    case 2: return {FIF_BMP, 0};
    case 3: return {FIF_TIFF, 0};
    case 4: return {FIF_GIF, 0};
    default: return {};
  }
}

// errno is read right after the failed write, before any other call can replace it.
bool WriteBytes(const std::string& path, std::string_view bytes, std::string& problem) {
  if (platform::WriteFileAtomically(path, bytes)) return true;
  problem = DescribeWriteFailure(errno);
  return false;
}

}  // namespace

std::string DescribeWriteFailure(int error) {
  return std::string("the file cannot be written: ") + std::strerror(error);
}

bool SavePicture(FIBITMAP* picture, const OutputRequest& request, const std::string& path,
                 std::string& problem) {
  const OutputFormat output = FormatOf(request);
  if (output.format == FIF_UNKNOWN) {
    problem = "no output format numbered " + std::to_string(request.formatIndex);
    return false;
  }
  // Owns the quantized copy for a GIF. `picture` then points into it, so it must stay alive until
  // the bytes are written, which holds because it lives to the end of the function.
  Bitmap palette;
  if (output.format == FIF_GIF) {
    // GIF holds at most 256 colours, so a quantized copy is encoded in place of the caller's
    // picture. A null result refuses the save.
    palette.reset(FreeImage_ColorQuantize(picture, FIQ_WUQUANT));
    if (!palette) {
      problem = "the picture cannot be reduced to 256 colours";
      return false;
    }
    picture = palette.get();
  }

  // Created before either encode so that what the encoder reports can be appended to the problem.
  FreeImageMessages messages;
  MemoryStream memory(FreeImage_OpenMemory());
  // For a GIF the profile goes onto the quantized copy, not the caller's picture.
  AttachColourProfile(picture, request.colourProfile);
  bool encoded = memory && FreeImage_SaveToMemory(output.format, picture, memory.get(), output.flags);
  // The retry happens only when a profile was attached. It drops the profile and opens a fresh
  // stream, because the first one may hold part of a failed encode.
  if (!encoded && !request.colourProfile.empty()) {
    // libpng refuses a profile it finds faulty: the picture matters more.
    FreeImage_DestroyICCProfile(picture);
    memory.reset(FreeImage_OpenMemory());
    encoded = memory && FreeImage_SaveToMemory(output.format, picture, memory.get(), output.flags);
  }
  if (!encoded) {
    problem = "the picture cannot be encoded";
    if (!messages.Text().empty()) problem += ": " + messages.Text();
    return false;
  }
  // The acquired buffer belongs to `memory`, so `bytes` is only valid while the stream lives.
  BYTE* data = nullptr;
  DWORD size = 0;
  FreeImage_AcquireMemory(memory.get(), &data, &size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (output.format != FIF_JPEG || !request.declareIptcUtf8) return WriteBytes(path, bytes, problem);

  // A copy, because DeclareIptcUtf8 edits its string in place and the acquired buffer belongs to
  // the stream.
  std::string jpeg(bytes);
  if (!DeclareIptcUtf8(jpeg)) {
    problem = "the IPTC block cannot be marked as UTF-8";
    return false;
  }
  return WriteBytes(path, jpeg, problem);
}

}  // namespace imaging
