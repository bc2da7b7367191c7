// The create command's rules: the copy from the pages into a job, prefix
// defaults, name cleaning and the output folder of a run.
#include "engine/create_command.h"

#include "model/template_config.h"
#include "pages/draft_text.h"
#include "platform/file_system.h"

namespace engine {
namespace {

// The explicit length 10 keeps the trailing '\0' in the view; built from the literal alone, the
// view would end before it.
constexpr std::string_view kForbiddenInNames{"\\/:*?\"<>|\0", 10};
constexpr std::string_view kDefaultStorageFolder = "images";

bool IsSelfOrParent(std::string_view name) { return name == "." || name == ".."; }

}  // namespace

// Cleaning comes first, so a prefix of only forbidden characters such as "//" becomes empty and
// takes its default.
Prefixes WithPrefixDefaults(Prefixes given, const Prefixes& defaults) {
  // A prefix is part of a file name: "../x" must not lead out of the images folder.
  given = {CleanName(given.a), CleanName(given.b), CleanName(given.c)};
  if (given.a.empty()) given.a = defaults.a;
  if (given.b.empty()) given.b = defaults.b;
  if (given.c.empty()) given.c = defaults.c;
  // Checked after the defaults are filled in: {"gvrb", "", ""} gives b the default "gvrb", equal
  // to a, so all three fall back to {"gvra", "gvrb", "gvrc"}.
  if (given.a == given.b || given.a == given.c || given.b == given.c) return defaults;
  return given;
}

// Removes single bytes, not sequences, so "../x" becomes "..x".
std::string CleanName(std::string_view name) {
  std::string cleaned;
  cleaned.reserve(name.size());
  for (char c : name) {
    if (kForbiddenInNames.find(c) == std::string_view::npos) cleaned += c;
  }
  return cleaned;
}

// The check is made on the cleaned text, so "./" becomes "." and then empty.
std::string CleanProjectName(std::string_view name) {
  std::string cleaned = CleanName(name);
  if (IsSelfOrParent(cleaned)) return {};
  return cleaned;
}

// Both "" and ".." become "images".
std::string CleanStorageFolder(std::string_view name) {
  std::string cleaned = CleanName(name);
  if (cleaned.empty() || IsSelfOrParent(cleaned)) return std::string(kDefaultStorageFolder);
  return cleaned;
}

// ("", "Trip") gives "./Trip/"; with an empty name, the path is the project folder itself.
std::string MakeProjectPath(std::string_view projectFolder, std::string_view cleanedName) {
  std::string path =
      projectFolder.empty() ? std::string("./") : platform::WithTrailingSlash(std::string(projectFolder));
  path += cleanedName;
  return platform::WithTrailingSlash(std::move(path));
}

// Apart from the prefixes, the images folder and the project name and path, the fields are copied
// unchanged.
JobSettings MakeJobSettings(const ImageSettingsValues& image, const ProjectSettingsValues& project,
                            const CreatePageValues& createPage) {
  JobSettings job;
  job.widthA = image.widthA;
  job.heightA = image.heightA;
  job.widthB = image.widthB;
  job.heightB = image.heightB;
  job.widthC = image.widthC;
  job.heightC = image.heightC;
  job.tableWidth = project.tableWidth;
  job.columns = project.columns;
  job.rows = project.rows;
  job.backgroundColor = project.backgroundColor;
  job.tableBorder = project.tableBorder;
  job.borderColor = project.borderColor;
  job.fontFace = project.fontFace;
  job.textSize = project.textSize;
  job.textColor = project.textColor;
  job.quality = image.quality;
  job.formatIndex = image.formatIndex;
  job.cellSpacing = project.cellSpacing;
  job.cellPadding = project.cellPadding;
  job.linkColor = project.linkColor;
  job.filterIndex = image.filterIndex;
  job.ownPage = project.ownPage;

  const Prefixes prefixes = WithPrefixDefaults({image.prefixA, image.prefixB, image.prefixC});
  job.prefixA = prefixes.a;
  job.prefixB = prefixes.b;
  job.prefixC = prefixes.c;

  job.watermarkFile = image.watermarkFile;
  job.watermarkTransparency = image.watermarkTransparency;
  job.watermarkSize = image.watermarkSize;
  job.watermarkPosition = image.watermarkPosition;
  job.watermarkOffsetX = image.watermarkOffsetX;
  job.watermarkOffsetY = image.watermarkOffsetY;

  job.storageFolder = CleanStorageFolder(image.storageFolder);
  // Names are kept only when the option is both set and enabled.
  job.keepNames = image.keepNames && image.keepNamesEnabled;
  job.shortName = kPageShortName;
  job.projectName = CleanProjectName(createPage.projectName);
  job.projectPath = MakeProjectPath(createPage.projectFolder, job.projectName);
  job.rebuildAll = createPage.rebuildAll;

  // These two flags are stored in the job as 1 or 0.
  job.fadeEffect = project.fadeEffect ? 1 : 0;
  job.slideDuration = project.slideDuration;
  job.noJavaScript = project.noJavaScript ? 1 : 0;
  return job;
}

// True only for the own-page family while no own page is set.
bool NeedsOwnPage(std::int32_t projectType, const ProjectSettingsValues& project) {
  return FamilyOf(projectType) == ProjectFamily::OwnPage && project.ownPage.empty();
}

}  // namespace engine
