// Placeholder until the web album writer lands.
#include "model/project.h"

void CProject::WriteWebAlbumPages(const std::string&) {}
