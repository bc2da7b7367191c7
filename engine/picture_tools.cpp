// Small FreeImage operations the pipeline and the watermark share.
#include "engine/picture_tools.h"

namespace engine {

// The direct conversion is tried first. When it fails on a picture that is already FIT_BITMAP, its
// empty result is returned. Other image types, such as 16-bit greyscale or floating point, are
// scaled to a standard type and then converted. The result is null if either step fails.
Bitmap ConvertTo24Bits(FIBITMAP* picture) {
  Bitmap converted(FreeImage_ConvertTo24Bits(picture));
  if (converted || FreeImage_GetImageType(picture) == FIT_BITMAP) return converted;
  const Bitmap standard(FreeImage_ConvertToStandardType(picture, TRUE));
  if (!standard) return nullptr;
  return Bitmap(FreeImage_ConvertTo24Bits(standard.get()));
}

void CopyColourProfile(FIBITMAP* from, FIBITMAP* to) {
  const FIICCPROFILE* profile = FreeImage_GetICCProfile(from);
  // A missing profile, one with no data or one with a non-positive size leaves `to` unchanged.
  if (!profile || !profile->data || profile->size <= 0) return;
  FreeImage_CreateICCProfile(to, profile->data, profile->size);
}

void ClearMetadata(FIBITMAP* picture) {
  // The loop walks every metadata model from FIMD_COMMENTS to FIMD_EXIF_RAW inclusive. A null key
  // removes the whole model. The ICC profile is not a metadata model, so it survives.
  for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model) {
    FreeImage_SetMetadata(static_cast<FREE_IMAGE_MDMODEL>(model), picture, nullptr, nullptr);
  }
}

}  // namespace engine
