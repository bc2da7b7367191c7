// Little CMS handles that close themselves.
#pragma once

#include <lcms2.h>

#include <memory>

namespace imaging {

// Little CMS handles profiles and transforms as untyped pointers, hence `unique_ptr<void>`. Each
// deleter calls the matching lcms2 release function.
struct LcmsProfileDeleter {
  void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
struct LcmsTransformDeleter {
  void operator()(void* transform) const noexcept { cmsDeleteTransform(transform); }
};
struct LcmsToneCurveDeleter {
  void operator()(cmsToneCurve* curve) const noexcept { cmsFreeToneCurve(curve); }
};
using LcmsProfile = std::unique_ptr<void, LcmsProfileDeleter>;
using LcmsTransform = std::unique_ptr<void, LcmsTransformDeleter>;
using LcmsToneCurve = std::unique_ptr<cmsToneCurve, LcmsToneCurveDeleter>;

}  // namespace imaging
