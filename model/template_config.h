// Project type numbers and the template catalogue as plain data: the tree that
// the project page shows, and the rules that tell the families apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One node of the catalogue: a group, a template or the root.
struct TemplateNode {
  std::string label;
  std::int32_t projectType = 0;
  bool expanded = false;
  std::vector<TemplateNode> children;
};

// What the project page's browser shows for a node: the file at `path`, or,
// when `path` is empty, `html` with the information pages' folder as base.
struct ProjectPreview {
  std::string path;
  std::string html;
};

// The output page's band while an own-page type is chosen: its preview cannot
// show the user's site as it will be.
inline constexpr std::string_view kOwnPageWarning =
    "WICHTIG! Inhalte aus Ihrer Webpräsenz werden im Ausgabeordner nicht korrekt dargestellt. Bitte "
    "kopieren Sie alle erzeugten Dateien und Ordner in Ihre Webpräsenz.";

// Whether `projectType` is a template (not a group) of the catalogue below `node`.
bool CatalogueHolds(const TemplateNode& node, std::int32_t projectType);

// A number the run can make something of: not 0 (nothing chosen) and not a
// catalogue group node (1000, 2000, ..., 7000) or any other multiple of 1000.
bool IsRunnableProjectType(std::int32_t projectType);

// The families of project types. Every rule that depends on the kind of a
// type asks FamilyOf, so that the ranges exist once.
enum class ProjectFamily {
  None,                  // 0, a group node, or a number outside every range
  WebAlbum,              // 1001 to 1999
  OwnPage,               // 2001, 2002, 2003
  Batch,                 // 3001
  HtmlSlideshow,         // 4001 to 4999
  ScriptSlideshow,       // 5001 to 5999
  PreviewSlideshow,      // 6001 to 6999
  WebAlbumWithSlideshow  // 7001 to 7999
};
ProjectFamily FamilyOf(std::int32_t projectType);

// The family's round number (1000 for 1001..1999, 2001, 2002, 2003 and 3001
// as themselves, ...), or 0 for a number outside every family.
std::int32_t ProjectTypeFamily(std::int32_t projectType);

// The image size rules text of the family of `projectType`.
std::string_view SizeRulesText(std::int32_t projectType);

// Types whose pages cannot do without scripts: "Kein Javascript benutzen" is locked.
bool NeedsJavaScript(std::int32_t projectType);
