// The project type numbers: which family a number belongs to, the rules text
// the image settings page shows for it, and which numbers a run accepts.
#include "model/page_values.h"
#include "model/template_config.h"

// A number is runnable unless it is a multiple of 1000. For example, 4000 is a group node and
// gives false, 4012 gives true, and 0 gives false.
bool IsRunnableProjectType(std::int32_t projectType) { return projectType % 1000 != 0; }

// The own-page and batch numbers are tested before the thousands digit, so only 2001 to 2003 and
// 3001 get a family; every other 2xxx and 3xxx number falls to None. Example: 5042 / 1000 = 5, so
// ScriptSlideshow, while 5000 is None by the multiple-of-1000 test.
ProjectFamily FamilyOf(std::int32_t projectType) {
  if (projectType >= 2001 && projectType <= 2003) return ProjectFamily::OwnPage;
  if (projectType == 3001) return ProjectFamily::Batch;
  if (projectType % 1000 == 0) return ProjectFamily::None;
  switch (projectType / 1000) {
    case 1: return ProjectFamily::WebAlbum;
    case 4: return ProjectFamily::HtmlSlideshow;
    case 5: return ProjectFamily::ScriptSlideshow;
    case 6: return ProjectFamily::PreviewSlideshow;
    case 7: return ProjectFamily::WebAlbumWithSlideshow;
    default: return ProjectFamily::None;
  }
}

// Examples: 7345 is WebAlbumWithSlideshow, so 7345 / 1000 * 1000 = 7000; 2002 stays 2002; 2500 is
// None and gives 0.
std::int32_t ProjectTypeFamily(std::int32_t projectType) {
  switch (FamilyOf(projectType)) {
    case ProjectFamily::OwnPage:
    case ProjectFamily::Batch: return projectType;
    case ProjectFamily::None: return 0;
    default: return projectType / 1000 * 1000;
  }
}

std::string_view SizeRulesText(std::int32_t projectType) {
  // Keyed on the family number, so 0 and unknown numbers reach the default text.
  switch (ProjectTypeFamily(projectType)) {
    case 1000:
      return "Webalbum: Bildgrösse A ist fest vorgegeben, Bildgrösse B ist frei definierbar, "
             "Bild C ist nicht verfügbar";
    case 2001:
    case 2002:
    case 2003:
      return "Eigene Vorlage: Bildgrössen A und B sind frei definierbar, Bild C ist nicht "
             "verfügbar";
    case 3001:
      return "Serienkonvertierung von Dateien: Bildgrössen A, B und C sind frei definierbar";
    case 4000:
      return "Diashow: Bildgrösse A ist fest vorgegeben, Bildgrösse B ist frei definierbar, "
             "Bild C ist nicht verfügbar";
    case 5000:
      return "Diashow mit JAVA-Funktionen: Bildgrösse A ist fest vorgegeben, Bildgrösse B ist "
             "frei definierbar, Bild C ist nicht verfügbar";
    case 6000:
      return "Diashow mit Vorschau: Bildgrössen A und B sind fest vorgegeben, Bildgrösse C ist "
             "frei definierbar";
    case 7000:
      return "Webalbum mit Diashow: Bildgrössen A und B sind fest vorgegeben, Bildgrösse C ist "
             "frei definierbar";
    default:
      return kNoTemplateRulesText;
  }
}

bool NeedsJavaScript(std::int32_t projectType) {
  // Among own-page types only 2003 needs scripts; so does every 5xxx type except 5000, which is
  // None.
  return projectType == 2003 || FamilyOf(projectType) == ProjectFamily::ScriptSlideshow;
}
