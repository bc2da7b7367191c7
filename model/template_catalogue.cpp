// The catalogue of project types that the project page shows: the root, one
// group per family, and one node per template configuration file.
#include <algorithm>

#include "model/project.h"
#include "platform/ascii_text.h"
#include "platform/file_system.h"
#include "platform/profile.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The family digit followed by three digits and ".config"; the listing already
// matched the pattern, so only the digits are left to check.
bool IsTemplateFileName(const std::string& name, char familyDigit) {
  // 11 characters are the family digit, three digits and the seven of ".config". So "4012.config"
  // passes and "4ab2.config" does not.
  return name.size() == 11 && name[0] == familyDigit && IsDigit(name[1]) && IsDigit(name[2]) &&
         IsDigit(name[3]);
}

// The returned reference lives only until root.children grows again, so each group is filled
// before the next AddGroup.
TemplateNode& AddGroup(TemplateNode& root, std::string label, std::int32_t number) {
  root.children.push_back(TemplateNode{std::move(label), number, false, {}});
  return root.children.back();
}

}  // namespace

// The label is LANG/DE ("n/a" when missing). It gains " [Benutzerdefinierbare Farben]" when the
// border or background row is preset. When IMAGEX and IMAGEY both exceed 1 it gains the table
// size, e.g. 4 and 3 give " (4x3)".
void CProject::AddTemplateNode(const std::string& configPath, TemplateNode& parent) const {
  std::string name = platform::ReadProfileString(configPath, "LANG", "DE", "n/a");
  int number = platform::ReadProfileInt(configPath, "LANG", "ID", 0);
  int x = platform::ReadProfileInt(configPath, "PROJECT", "IMAGEX", 1);
  int y = platform::ReadProfileInt(configPath, "PROJECT", "IMAGEY", 0);
  // The default is a single blank, so a missing key trims to empty and counts as not preset.
  const auto presets = [&configPath](StyleRow row) {
    const std::string value = platform::ReadProfileString(configPath, "COLFONTS", StyleRowFieldOf(row).key, " ");
    return !platform::TrimBlanks(value).empty();
  };
  if (presets(StyleRow::Border) || presets(StyleRow::Background)) name += " [Benutzerdefinierbare Farben]";
  if (x > 1 && y > 1) name += " (" + std::to_string(x) + "x" + std::to_string(y) + ")";
  parent.children.push_back(TemplateNode{std::move(name), number, false, {}});
}

TemplateNode CProject::BuildTemplateCatalogue() const {
  // Only the root starts expanded; AddGroup creates the groups collapsed.
  TemplateNode root{"Ostrel Galvora", 0, true, {}};
  struct Family {
    const char* label;
    std::int32_t number;
    char digit;
  };
  // The families are scanned from the config folder in this order. The batch and own-page groups
  // follow with fixed file names, added whether or not those files exist.
  constexpr Family kListedFamilies[] = {{"Webalbum ohne Diashow", 1000, '1'},
                                        {"Webalbum mit Diashow", 7000, '7'},
                                        {"Diashow", 4000, '4'},
                                        {"Diashow mit JAVA-Funktionen", 5000, '5'},
                                        {"Diashow mit Vorschau", 6000, '6'}};
  for (const Family& family : kListedFamilies) {
    TemplateNode& group = AddGroup(root, family.label, family.number);
    // One "?" per digit, so the listing yields names like "1005.config"; IsTemplateFileName then
    // rejects non-digits.
    std::string pattern = std::string(1, family.digit) + "???.config";
    for (const platform::FolderEntry& entry : platform::ListFolder(configFolder, pattern)) {
      if (entry.isFolder || !IsTemplateFileName(entry.name, family.digit)) continue;
      AddTemplateNode(configFolder + entry.name, group);
    }
  }
  AddTemplateNode(TemplateFilePath(3001), AddGroup(root, "Serienkonvertierung von Dateien", 3000));
  TemplateNode& ownPages = AddGroup(root, "Eigene Vorlage", 2000);
  for (std::int32_t n : {2001, 2002, 2003}) AddTemplateNode(TemplateFilePath(n), ownPages);
  return root;
}

bool CatalogueHolds(const TemplateNode& node, std::int32_t projectType) {
  // Matches a childless node whose projectType equals the number, searching the tree depth first.
  if (node.projectType == projectType && node.children.empty()) return true;
  return std::any_of(node.children.begin(), node.children.end(),
                     [&](const TemplateNode& child) { return CatalogueHolds(child, projectType); });
}
