// Decoding pictures for the run (see picture_file.h).
#include "imaging/picture_file.h"

#include "imaging/decode_source.h"
#include "imaging/freeimage_messages.h"
#include "imaging/source_image.h"

namespace imaging {

LoadedPicture DecodePicture(const std::string& path, FREE_IMAGE_FORMAT format, int flags) {
  LoadedPicture loaded;
  FreeImageMessages messages;
  DecodedSource decoded = DecodeSource(path, format, flags);
  loaded.picture = std::move(decoded.picture);
  if (!loaded.picture || !FreeImage_HasPixels(loaded.picture.get())) {
    loaded.picture.reset();
    if (!decoded.failure.empty()) {
      loaded.failure = "the file " + decoded.failure;
      return loaded;
    }
    loaded.failure = "the file cannot be decoded as " + FormatNameOf(format);
    if (!messages.Text().empty()) loaded.failure += ": " + messages.Text();
    return loaded;
  }
  // libjpeg decodes around damage and only warns, as FreeImage's TGA reader
  // does for run-length data that ends early: the grey or black rest of such
  // a picture must not pass unnoticed.
  if ((format == FIF_JPEG || format == FIF_TARGA) && !messages.Text().empty()) {
    loaded.warning = "the file is damaged (" + messages.Text() + "); what could be decoded was used";
  }
  return loaded;
}

LoadedPicture LoadPicture(const std::string& path, FREE_IMAGE_FORMAT format, int flags) {
  DeclaredSize declared;
  if (std::string failure = InspectSourceFile(path, format, declared); !failure.empty()) {
    LoadedPicture refused;
    refused.failure = "the file " + failure;
    return refused;
  }
  return DecodePicture(path, format, flags);
}

}  // namespace imaging
