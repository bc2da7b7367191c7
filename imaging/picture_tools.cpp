// Small FreeImage operations the pipeline and the watermark share.
#include "imaging/picture_tools.h"

namespace imaging {

// The direct conversion is tried first. Only when it fails on a non-FIT_BITMAP picture is the
// picture scaled to a standard type (TRUE) and converted again; the intermediate copy is freed on
// return. A failing FIT_BITMAP or a failed standard conversion yields null.
Bitmap ConvertTo24Bits(FIBITMAP* picture) {
  Bitmap converted(FreeImage_ConvertTo24Bits(picture));
  if (converted || FreeImage_GetImageType(picture) == FIT_BITMAP) return converted;
  const Bitmap standard(FreeImage_ConvertToStandardType(picture, TRUE));
  if (!standard) return nullptr;
  return Bitmap(FreeImage_ConvertTo24Bits(standard.get()));
}

// The bytes are copied, so the result outlives the picture. A missing profile, null data or a
// non-positive size all yield an empty string.
std::string ColourProfileOf(FIBITMAP* picture) {
  const FIICCPROFILE* profile = FreeImage_GetICCProfile(picture);
  if (!profile || !profile->data || profile->size <= 0) return {};
  return std::string(static_cast<const char*>(profile->data), static_cast<std::size_t>(profile->size));
}

void AttachColourProfile(FIBITMAP* picture, const std::string& profile) {
  if (profile.empty()) return;
  // The const_cast is needed because FreeImage takes a non-const pointer. An empty profile leaves
  // the picture untouched.
  FreeImage_CreateICCProfile(picture, const_cast<char*>(profile.data()), static_cast<long>(profile.size()));
}

void ClearMetadata(FIBITMAP* picture) {
  // Walks every model from FIMD_COMMENTS through FIMD_EXIF_RAW. A null key and tag delete the
  // whole model.
  for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model) {
    FreeImage_SetMetadata(static_cast<FREE_IMAGE_MDMODEL>(model), picture, nullptr, nullptr);
  }
}

}  // namespace imaging
