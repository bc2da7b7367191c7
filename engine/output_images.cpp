// Output pictures: where each picture of each size goes and what it is called,
// the run's production of one size, and the create page's list of them.
#include "engine/output_images.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/create_command.h"
#include "engine/kept_names.h"
#include "imaging/picture_recipe.h"
#include "imaging/source_formats.h"
#include "imaging/worker_pool.h"
#include "model/picture_settings.h"
#include "model/project.h"
#include "platform/content_hash.h"
#include "platform/file_system.h"

namespace engine {

// Index 0 is JPEG, which the metadata code relies on. Out-of-range indexes, negative ones
// included, give an empty view.
std::string_view OutputExtension(std::int32_t formatIndex) {
  static constexpr std::array<std::string_view, 5> kExtensions = {"jpg", "png", "bmp", "tif",
                                                                  "gif"};
  if (formatIndex < 0 || formatIndex >= static_cast<std::int32_t>(kExtensions.size())) return {};
  return kExtensions[formatIndex];
}

std::string_view OutputFormatName(std::int32_t formatIndex) {
  static constexpr std::array<std::string_view, 5> kNames = {
      "JPEG Image Format", "Portable Network Graphics", "Windows Bitmap",
      "Tagged Image File Format", "Graphics Interchange Format"};
  if (formatIndex < 0 || formatIndex >= static_cast<std::int32_t>(kNames.size())) return {};
  return kNames[formatIndex];
}

std::string ImageNumber(std::int32_t number) {
  char text[16];
  // "%05d" pads to five digits and never truncates: 7 gives "00007", and 123456 stays "123456".
  std::snprintf(text, sizeof text, "%05d", number);
  return text;
}

std::string AlbumFolder(const std::string& albumPath) {
  // The first character, the leading '/', is dropped. "/Trips/Rome" gives "Trips/Rome", while "/"
  // or "" gives the top album's empty folder.
  if (albumPath.size() <= 1) return {};
  return albumPath.substr(1);
}

OutputName NameOutputFile(const std::string& imagesFolder, const std::string& storageFolder,
                          const std::string& parentPath, const std::string& fileName) {
  std::string folder = AlbumFolder(parentPath);
  if (!folder.empty()) folder += '/';
  // With imagesFolder "out/images/", storage "images", parent "/Trips" and file "a.jpg", this
  // gives filePath "out/images/Trips/a.jpg" and address "images/Trips/a.jpg".
  return {imagesFolder + folder + fileName, storageFolder + '/' + folder + fileName};
}

std::string PictureFileName(const std::vector<std::string>& keptNames, std::int32_t number,
                            const std::string& prefix, std::string_view extension, bool firstSize) {
  // Without kept names, prefix "tn_", number 7 and "jpg" give "tn_00007.jpg".
  if (keptNames.empty()) return prefix + ImageNumber(number) + '.' + std::string(extension);
  // `number` counts images only, skipping albums, as KeptNames does, so both share one index. at()
  // throws if the list is shorter than the images.
  const std::string& kept = keptNames.at(static_cast<std::size_t>(number));
  return firstSize ? kept : prefix + kept;
}

bool IsFirstSize(const JobSettings& settings, std::string_view sizeName) {
  // Only widths are checked, in the order A, B, C. When no width is positive, no size is first.
  const std::string_view first = settings.widthA > 0   ? "A"
                                 : settings.widthB > 0 ? "B"
                                 : settings.widthC > 0 ? "C"
                                                       : "";
  return !first.empty() && sizeName == first;
}

std::vector<FileState> PlannedStatesOf(const std::vector<CProject::OutputListRow>& rows,
                                       const std::vector<PlannedFile>& plan, const std::string& storageFolder) {
  std::unordered_map<std::string, FileState> states;
  // If the plan names a path twice, emplace keeps the first state.
  for (const PlannedFile& file : plan) states.emplace(file.path, file.state);
  std::vector<FileState> result;
  result.reserve(rows.size());
  for (const auto& row : rows) {
    std::string folder = AlbumFolder(row.folder);
    if (!folder.empty()) folder += '/';
    // The key is rebuilt as storageFolder/album/file, the same form NameOutputFile gives the
    // address.
    const auto state = states.find(storageFolder + '/' + folder + row.outputFile);
    result.push_back(state == states.end() ? FileState::New : state->second);
  }
  return result;
}

}  // namespace engine

namespace {

// One picture of one image, named before anything is converted; `allowed`
// when the output folder's wall lets it be written.
struct PlannedPicture {
  CProjectItem* item;
  // Built as NameOutputFile's address, relative to the output folder.
  std::string address;  // as pages link it
  std::string filePath;
  // A picture that is not allowed is still named and listed, but never converted.
  bool allowed = false;
};

int CountImages(const std::vector<std::unique_ptr<CProjectItem>>& items) {
  int count = 0;
  for (const auto& item : items) count += item->isAlbum ? 0 : 1;
  return count;
}

// For example "JPEG Image Format (640*480)".
std::string SizeText(std::string_view formatName, CProject::Size size) {
  return std::string(formatName) + " (" + std::to_string(size.width) + '*' +
         std::to_string(size.height) + ')';
}

// The images folder and one folder per album. Every level of an album's folder
// is made, so that an album listed before its parent still gets its folder.
void CreateImageFolders(CProject& project, const std::string& imagesFolder) {
  // When the images folder itself may not be written, no album folder is made either. A failed
  // MakeFolder is reported, and the album folders are still tried.
  if (!project.MayWriteOutput("", imagesFolder)) return;
  if (!project.output.MakeFolder(imagesFolder)) {
    project.report.Add("", imagesFolder, std::string("could not create the images folder: ") + std::strerror(errno));
  }
  for (const auto& item : project.items) {
    if (!item->isAlbum) continue;
    const std::string albumFolder = engine::AlbumFolder(CProject::AlbumPathOf(*item));
    if (albumFolder.empty()) continue;
    // For "a/b/c" this makes "a/", "a/b/" and then "a/b/c/" (substr to npos), and ends after the
    // last level. It stops at the first level the output wall refuses.
    for (std::size_t slash = albumFolder.find('/');; slash = albumFolder.find('/', slash + 1)) {
      const std::string level = imagesFolder + albumFolder.substr(0, slash) + '/';
      if (!project.MayWriteOutput("", level)) break;
      if (!project.output.MakeFolder(level)) {
        project.report.Add("", level, std::string("could not create the album folder: ") + std::strerror(errno));
      }
      if (slash == std::string::npos) break;
    }
  }
}

// Names every image's picture of one size, whether or not it gets written;
// by number, or by the sources' `keptNames` when there are.
std::vector<PlannedPicture> NamePictures(CProject& project, const std::string& imagesFolder,
                                         const std::string& prefix, const std::vector<std::string>& keptNames,
                                         bool firstSize) {
  const std::string_view extension = engine::OutputExtension(project.settings.formatIndex);
  std::vector<PlannedPicture> planned;
  std::int32_t number = 0;
  for (const auto& item : project.items) {
    if (item->isAlbum) continue;
    const std::string& storage = project.settings.storageFolder;
    engine::OutputName name = engine::NameOutputFile(
        imagesFolder, storage, item->parentPath,
        engine::PictureFileName(keptNames, number, prefix, extension, firstSize));
    // The number goes up for every image, allowed or not, so a refused picture does not shift the
    // names of the later ones.
    ++number;
    const bool allowed = project.MayWriteOutput(item->filePath, name.filePath);
    planned.push_back({item.get(), std::move(name.address), std::move(name.filePath), allowed});
  }
  return planned;
}

// Every image's names of all sizes, numbered in the order of the images.
std::vector<PictureOutputs> OutputsOf(const std::vector<std::vector<PlannedPicture>>& planned) {
  std::vector<PictureOutputs> outputs;
  if (planned.empty()) return outputs;
  // Every size was named from the same items, so all inner vectors have the same length and one
  // image index holds across them.
  for (std::size_t image = 0; image < planned.front().size(); ++image) {
    PictureOutputs picture{planned.front()[image].item, static_cast<std::int32_t>(image), {}};
    for (const auto& size : planned) picture.addresses.push_back(size[image].address);
    outputs.push_back(std::move(picture));
  }
  return outputs;
}

// The pixels of the project's largest picture, by the sizes its header gave at
// import; 0 when one is not known. Photos of a few dozen megapixels leave room
// for a worker on every core where the largest picture accepted would not.
std::int64_t LargestPicturePixels(const CProject& project) {
  std::int64_t largest = 0;
  for (const auto& item : project.items) {
    if (item->isAlbum) continue;
    // One image without known sizes makes the whole project's answer unknown (0).
    if (item->width <= 0 || item->height <= 0) return 0;
    // LibRaw develops a camera raw file without a usable preview in about
    // twice the memory a pixel that the other decoders take.
    const int weight = HasRawExtension(item->filePath) ? 2 : 1;
    // The product is taken in 64 bits: 40000 × 40000 × 2 is 3.2e9, which does not fit in 32 bits.
    largest = std::max(largest, std::int64_t{item->width} * item->height * weight);
  }
  return largest;
}

using FinishedJob = std::function<void(const imaging::PictureJob&, const std::vector<bool>&)>;

// Converts every job, in this process or in the worker pool, and reports
// progress as images are finished; `record` hears of each finished job. True
// when every target was written.
bool ConvertPictures(CProject& project, const std::vector<imaging::PictureJob>& jobs, const std::string& stage,
                     const FinishedJob& record) {
  // Nothing to convert counts as complete.
  if (jobs.empty()) return true;
  const int count = static_cast<int>(jobs.size());
  int finished = 0;
  bool complete = true;
  const auto onFinished = [&](const imaging::PictureJob& job, const std::vector<bool>& written) {
    ++finished;
    // A single unwritten target of any job makes the whole result false.
    for (bool file : written) complete = complete && file;
    record(job, written);
    project.window->ReportProgress({Progress::Task::Images, stage, finished, count, job.source});
  };
  // The worker pool is used only when a worker program is configured. Otherwise jobs are converted
  // here one after another.
  if (!project.pool.program.empty()) {
    imaging::PoolLimits limits = project.pool;
    limits.largestPicturePixels = LargestPicturePixels(project);
    imaging::WorkerPool pool(ConvertSettingsOf(project.settings, project.CurrentMetadataTexts()), limits,
                             project.report, project.cancelRequested);
    pool.CheckWatermark();
    // The pool's own result and every job's written flags must both be true.
    return pool.Convert(jobs, onFinished) && complete;
  }
  for (const imaging::PictureJob& job : jobs) {
    // Cancelling between jobs leaves the remaining ones unconverted and returns false.
    if (project.cancelRequested) return false;
    onFinished(job, project.ConvertPicture(job));
  }
  return complete;
}

// One output picture of the run and what becomes of it.
struct TargetPlan {
  std::size_t job = 0, target = 0;
  std::uint64_t recipe = 0;
  OutputWriter::PictureDecision decision;
};

std::uint64_t WatermarkFingerprint(const std::string& path) {
  // No watermark, or a file that cannot be hashed, gives 0. The value goes into each recipe, so a
  // changed watermark file changes every recipe.
  if (path.empty()) return 0;
  const auto hash = platform::HashFile(path);
  return hash ? hash->hash : 0;
}

// Keeps the pictures whose source and recipe are unchanged, renames those
// that only moved, and converts the rest; a plan only notes each decision.
bool MakeChangedPictures(CProject& project, std::vector<imaging::PictureJob> jobs, const std::string& stage) {
  OutputWriter& output = project.output;
  const imaging::ConvertSettings convert = ConvertSettingsOf(project.settings, project.CurrentMetadataTexts());
  const std::uint64_t watermark = WatermarkFingerprint(project.settings.watermarkFile);
  std::vector<std::optional<SourceIdentity>> sources;
  std::vector<TargetPlan> targets;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    // An unknown source identity makes none of its targets eligible for keeping or renaming.
    sources.push_back(OutputWriter::IdentityOf(jobs[j].source));
    for (std::size_t t = 0; t < jobs[j].targets.size(); ++t) {
      targets.push_back({j, t, imaging::PictureRecipe(convert, watermark, jobs[j], jobs[j].targets[t]), {}});
    }
  }
  // Everything that stays where it is is claimed first, so that no rename takes it away.
  for (const bool renames : {false, true}) {
    for (TargetPlan& target : targets) {
      if (!sources[target.job] || target.decision.kind != OutputWriter::PictureDecision::Kind::Make) continue;
      target.decision = output.DecidePicture(jobs[target.job].targets[target.target].path, *sources[target.job],
                                             target.recipe, renames);
    }
  }

  std::vector<OutputWriter::Move> moves;
  for (const TargetPlan& target : targets) {
    if (target.decision.kind != OutputWriter::PictureDecision::Kind::Rename) continue;
    moves.push_back({target.decision.from, jobs[target.job].targets[target.target].path, *sources[target.job],
                     target.recipe});
  }
  std::vector<std::string> failedMoves = output.MovePictures(moves);
  // Sorted for the binary_search below.
  std::sort(failedMoves.begin(), failedMoves.end());

  // The jobs keep only the targets to make; each made one is recorded with its recipe.
  std::unordered_map<std::string, std::uint64_t> recipes;
  std::vector<std::string> pending;
  for (const TargetPlan& target : targets) {
    const std::string& path = jobs[target.job].targets[target.target].path;
    // A rename that failed falls back to converting the picture.
    const bool make = target.decision.kind == OutputWriter::PictureDecision::Kind::Make ||
                      std::binary_search(failedMoves.begin(), failedMoves.end(), path);
    if (!make) continue;
    // `recipes` also serves as the set of targets to keep in the jobs below.
    recipes.emplace(path, target.recipe);
    pending.push_back(path);
    output.PlanMade(path);
  }
  std::vector<imaging::PictureJob> toMake;
  std::unordered_map<std::string, SourceIdentity> identities;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    imaging::PictureJob& job = jobs[j];
    // Targets to keep or rename are removed. A job left with no target is dropped.
    std::erase_if(job.targets, [&](const imaging::PictureTarget& target) { return !recipes.contains(target.path); });
    if (job.targets.empty()) continue;
    // Identities are stored only when known, and record() skips jobs without one, so their
    // pictures are converted but not recorded.
    if (sources[j]) identities.emplace(job.source, *sources[j]);
    toMake.push_back(std::move(job));
  }
  // A plan ends here: the decisions were noted by PlanMade, and nothing is converted.
  if (output.mode() == OutputWriter::Mode::Plan) return true;

  output.PicturesPending(pending);
  const auto record = [&](const imaging::PictureJob& job, const std::vector<bool>& written) {
    const auto identity = identities.find(job.source);
    if (identity == identities.end()) return;
    // Bounded by both sizes in case `written` is shorter than the job's targets.
    for (std::size_t t = 0; t < job.targets.size() && t < written.size(); ++t) {
      if (written[t]) output.RecordMadePicture(job.targets[t].path, identity->second, recipes[job.targets[t].path]);
    }
  };
  return ConvertPictures(project, toMake, stage, record);
}

}  // namespace

bool CProject::ProduceImages(const std::string& folder, std::int32_t boxWidth,
                             std::int32_t boxHeight, const std::string& prefix,
                             const std::string& size) {
  // A single size; ProduceSizes does the work.
  return ProduceSizes(folder, {{boxWidth, boxHeight, prefix, size}});
}

bool CProject::ProduceSizes(const std::string& folder, const std::vector<SizeToMake>& sizes) {
  // The folder, with a trailing slash, plus the storage folder, plus '/'.
  const std::string imagesFolder = platform::WithTrailingSlash(folder) + settings.storageFolder + '/';
  CreateImageFolders(*this, imagesFolder);
  std::vector<std::vector<PlannedPicture>> planned;
  std::string stage;
  // Kept names are computed once, so every size uses the same name for an image.
  const std::vector<std::string> keptNames =
      settings.keepNames ? engine::KeptNames(items, engine::OutputExtension(settings.formatIndex))
                         : std::vector<std::string>{};
  for (const SizeToMake& size : sizes) {
    planned.push_back(
        NamePictures(*this, imagesFolder, size.prefix, keptNames, engine::IsFirstSize(settings, size.name)));
    // Gives the progress stage, for example "A, B, C".
    stage += (stage.empty() ? "" : ", ") + size.name;
  }
  // No sizes: nothing is recorded or converted, and the run counts as complete.
  if (planned.empty()) return true;
  // The outputs are recorded for every image and size before any conversion, refused pictures
  // included.
  RecordPictureOutputs(OutputsOf(planned));

  std::vector<imaging::PictureJob> jobs;
  for (std::size_t image = 0; image < planned.front().size(); ++image) {
    const CProjectItem& item = *planned.front()[image].item;
    imaging::PictureJob job{item.filePath, item.rotation, item.flipHorizontal, item.flipVertical, item.caption, {}};
    for (std::size_t s = 0; s < sizes.size(); ++s) {
      const PlannedPicture& picture = planned[s][image];
      if (picture.allowed) job.targets.push_back({sizes[s].width, sizes[s].height, picture.filePath});
    }
    // Each image becomes one job that carries all its allowed sizes. An image with none allowed
    // gets no job.
    if (!job.targets.empty()) jobs.push_back(std::move(job));
  }
  const bool allAllowed = std::all_of(planned.begin(), planned.end(), [](const auto& size) {
    return std::all_of(size.begin(), size.end(), [](const PlannedPicture& picture) { return picture.allowed; });
  });
  // MakeChangedPictures runs first, so it runs even when some picture was refused. The result is
  // still false in that case.
  return MakeChangedPictures(*this, std::move(jobs), stage) && allAllowed;
}

std::vector<CProject::OutputListRow> CProject::RefreshOutputList() {
  // Starts from the current job settings and overlays the create page's image settings.
  JobSettings job = settings;
  job.formatIndex = imageSettings.formatIndex;
  job.widthA = imageSettings.widthA;
  job.heightA = imageSettings.heightA;
  job.widthB = imageSettings.widthB;
  job.heightB = imageSettings.heightB;
  job.widthC = imageSettings.widthC;
  job.heightC = imageSettings.heightC;
  const engine::Prefixes prefixes = engine::WithPrefixDefaults(
      {imageSettings.prefixA, imageSettings.prefixB, imageSettings.prefixC});
  job.prefixA = prefixes.a;
  job.prefixB = prefixes.b;
  job.prefixC = prefixes.c;
  job.keepNames = imageSettings.keepNames && imageSettings.keepNamesEnabled;
  // The worker reads the job while a run is active.
  if (!IsRunActive()) settings = job;

  struct Box {
    std::int32_t width, height;
    // The reference points into `job`, which outlives `boxes`.
    const std::string& prefix;
    std::string_view name;
  };
  const std::array<Box, 3> boxes = {{{job.widthA, job.heightA, job.prefixA, "A"},
                                     {job.widthB, job.heightB, job.prefixB, "B"},
                                     {job.widthC, job.heightC, job.prefixC, "C"}}};
  const std::string_view formatName = engine::OutputFormatName(job.formatIndex);
  const std::string extension(engine::OutputExtension(job.formatIndex));

  std::vector<OutputListRow> rows;
  // An upper bound: every image times three sizes.
  rows.reserve(CountImages(items) * boxes.size());
  const std::vector<std::string> keptNames =
      job.keepNames ? engine::KeptNames(items, extension) : std::vector<std::string>{};
  std::int32_t number = 0;
  for (const auto& item : items) {
    if (item->isAlbum) continue;
    for (const Box& box : boxes) {
      // A size with a zero width or height has no row, although IsFirstSize checks only the width.
      if (box.width == 0 || box.height == 0) continue;
      // The list names what the run will write: the copy only for 9999 x 9999.
      const bool original = IsOriginalBox(box.width, box.height);
      const std::string fileName =
          engine::PictureFileName(keptNames, number, box.prefix, extension, engine::IsFirstSize(job, box.name));
      rows.push_back({item->name, SizeText(item->formatName, {item->width, item->height}),
                      fileName,
                      original ? std::string(formatName)
                               : SizeText(formatName, FitToBox(item->width, item->height, box.width,
                                                               box.height)),
                      item->parentPath});
    }
    // Counted per image, not per row, matching the numbering in NamePictures.
    ++number;
  }
  return rows;
}
