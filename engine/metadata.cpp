// Placeholder until the metadata reader and writer land.
#include "model/project.h"

void CProject::ReadImageMetadata(FIBITMAP*, const std::string&, CProjectItem&) {}
void CProject::WriteMetadata(FIBITMAP*, const std::string&) const {}
