// Placeholder until the slideshow writers land.
#include "model/project.h"

bool CProject::WriteHtmlSlideshow(const std::string&) { return false; }
bool CProject::WriteAlbumSlidePages(const std::string&) { return false; }
bool CProject::WritePreviewSlideshow(const std::string&) { return false; }
bool CProject::WriteScriptSlideshow(const std::string&) { return false; }
