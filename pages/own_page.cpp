// The own-page step of types 2001, 2002 and 2003: reads the user's page and
// hands it to the writer of the type. Each writer builds a block and puts it
// in place of the marker "##GALVORA##" in a copy of the page.
#include "model/project.h"
#include "pages/control_sets.h"
#include "pages/draft_text.h"
#include "pages/own_page_check.h"

void CProject::WriteOwnWebPage(const std::string& folder) {
  if (!ReadOwnPage()) return;
  switch (projectType) {
    case 2001:
      WalkAlbum(folder, "/", 0, -1, &CProject::WriteOwnAlbumPage);
      return;
    case 2002:
      WriteOwnPicturePages(folder);
      return;
    case 2003:
      WriteOwnSlideshowPage(folder);
      return;
  }
}

// The page is used as the user wrote it: "gvr_image_folder" is not replaced.
bool CProject::ReadOwnPage() {
  if (settings.ownPage.empty()) {
    report.Add("", "", "no own web page chosen");
    return false;
  }
  std::optional<std::string> text = ReadTextFile(settings.ownPage);
  if (!text) {
    report.Add(settings.ownPage, "", "own web page could not be read");
    return false;
  }
  if (!ContainsOwnPageMarker(*text)) {
    report.Add(settings.ownPage, "", "own web page lacks the marker ##GALVORA##");
    return false;
  }
  draftText = std::move(*text);
  return true;
}

bool CProject::WriteOwnPageFile(const std::string& path, const std::string& block) {
  std::string page = draftText;
  ReplaceAll(page, kOwnPageMarker, block);
  return WritePage(path, page, false);
}

std::string CProject::ControlButtonUrl(std::string_view file) const {
  return ControlSetUrl(settings.storageFolder, controlSet) + std::string(file);
}

// The bar's table spaces its buttons by 5 pixels on every side.
std::int32_t CProject::ButtonRowHeight() const {
  const std::vector<ControlSet> catalogue = ReadControlSetCatalogue(ctrlFolder);
  const ControlSet* set = FindControlSet(catalogue, controlSet);
  return (set != nullptr ? set->height : 0) + 10;
}
