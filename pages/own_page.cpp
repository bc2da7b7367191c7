// Placeholder until the own-page writer lands.
#include "model/project.h"

void CProject::WriteOwnWebPage(const std::string&) {}
