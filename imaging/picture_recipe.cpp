// What goes into an output picture's recipe: for a copied original only the
// copy itself, for a converted picture the box, the format and what its
// encoder takes, the marks, the watermark and the texts a JPEG carries.
#include "imaging/picture_recipe.h"

#include <FreeImage.h>

#include "imaging/fit_to_box.h"
#include "imaging/metadata_limits.h"
#include "platform/content_hash.h"

namespace imaging {

std::uint64_t PictureRecipe(const ConvertSettings& settings, std::uint64_t watermark, const PictureJob& job,
                            const PictureTarget& target) {
  platform::HashBuilder recipe;
  recipe.Add(kConversionVersion).Add(std::string_view(FreeImage_GetVersion()));
  if (IsOriginalBox(target.boxWidth, target.boxHeight)) return recipe.Add("copy").Finish();

  recipe.Add(target.boxWidth).Add(target.boxHeight);
  recipe.Add(settings.formatIndex).Add(settings.filterIndex);
  recipe.Add(job.rotation).Add(job.flipHorizontal ? 1 : 0).Add(job.flipVertical ? 1 : 0);
  if (!settings.watermarkFile.empty()) {
    recipe.Add(static_cast<std::int64_t>(watermark));
    recipe.Add(settings.watermarkTransparency).Add(settings.watermarkSize).Add(settings.watermarkPosition);
    recipe.Add(settings.watermarkOffsetX).Add(settings.watermarkOffsetY);
  }
  if (settings.formatIndex == 0) {
    recipe.Add(settings.quality);
    const JpegTexts texts = JpegTextsFor(settings.texts, job.caption);
    recipe.Add(texts.hasComment ? 1 : 0).Add(texts.comment);
    for (const auto& [key, value] : texts.iptc) recipe.Add(key).Add(value);
  }
  return recipe.Finish();
}

}  // namespace imaging
