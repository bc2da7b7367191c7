// ICC profiles from HEIF and AVIF colour code points (see nclx_profile.h).
#include "imaging/nclx_profile.h"

#include "imaging/lcms_handles.h"

#include <array>
#include <optional>

namespace imaging {
namespace {

// lcms's parametric curve of type 4, Y = (aX + b)^g above d and cX below it,
// for each tone curve the program converts.
std::optional<std::array<double, 5>> CurveOf(int transfer) {
  switch (transfer) {
    case 2:   // unspecified: what the web assumes
    case 13:  // sRGB
      return std::array<double, 5>{2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    case 1: case 6: case 14: case 15:  // the BT.709 curve of video and its successors
      return std::array<double, 5>{1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
    case 4: return std::array<double, 5>{2.2, 1, 0, 0, 0};
    case 5: return std::array<double, 5>{2.8, 1, 0, 0, 0};
    case 8: return std::array<double, 5>{1, 1, 0, 0, 0};
    default: return std::nullopt;
  }
}

}  // namespace

std::string ProfileOfNclx(const NclxColours& colours) {
  if (colours.primaries == 1 || colours.primaries == 2) return {};
  const std::optional<std::array<double, 5>> parameters = CurveOf(colours.transfer);
  if (!parameters || colours.white.y <= 0 || colours.red.y <= 0 || colours.green.y <= 0 || colours.blue.y <= 0) {
    return {};
  }
  const cmsCIExyY white{colours.white.x, colours.white.y, 1.0};
  const cmsCIExyYTRIPLE primaries{{colours.red.x, colours.red.y, 1.0},
                                  {colours.green.x, colours.green.y, 1.0},
                                  {colours.blue.x, colours.blue.y, 1.0}};
  const LcmsToneCurve curve(cmsBuildParametricToneCurve(nullptr, 4, parameters->data()));
  if (!curve) return {};
  cmsToneCurve* const curves[3] = {curve.get(), curve.get(), curve.get()};
  const LcmsProfile profile(cmsCreateRGBProfile(&white, &primaries, curves));
  cmsUInt32Number size = 0;
  if (!profile || !cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0) return {};
  std::string bytes(size, '\0');
  if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
  return bytes;
}

}  // namespace imaging
