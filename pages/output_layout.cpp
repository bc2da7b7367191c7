// Placeholder until the output layout lands.
#include "model/project.h"

void CProject::CopyTemplateResources(const std::string&) {}
void CProject::CopyControlSet(const std::string&) {}
std::int64_t CProject::CountOutput(const std::string&) { return 0; }
void CProject::SummarizeOutput(const std::string&) {}
