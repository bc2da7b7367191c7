// What a finished run offers to look at (see run_preview.h).
#include "pages/run_preview.h"

#include "model/template_config.h"
#include "pages/draft_text.h"

bool ShowsFirstPage(std::int32_t projectType) {
  return IsRunnableProjectType(projectType) && FamilyOf(projectType) != ProjectFamily::Batch;
}

std::string RunResultPath(std::int32_t projectType, const std::string& folder) {
  return ShowsFirstPage(projectType) ? folder + FirstPageFileName() : folder;
}
