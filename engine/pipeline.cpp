// Placeholder until the image pipeline lands.
#include "model/project.h"

// Every member here does nothing: FitToBox gives a default Size, PrepareWatermark and ProcessImage
// return false, and ReleaseWatermark is empty.
CProject::Size CProject::FitToBox(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return {}; }
bool CProject::PrepareWatermark() { return false; }
void CProject::ReleaseWatermark() {}
bool CProject::ProcessImage(std::int32_t, bool, bool, const std::string&, std::int32_t, std::int32_t,
                            const std::string&, const std::string&) const {
  return false;
}
