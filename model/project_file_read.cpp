// Opening a project file. The file is read into a project of its own first and
// checked whole; only a file that passes every check replaces the open project,
// so a damaged one changes nothing.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

#include "model/json_text.h"
#include "model/project.h"
#include "model/project_file_fields.h"
#include "platform/document_file.h"
#include "platform/file_system.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace project_file;

// Deeper than any file the program writes (four levels).
constexpr int kMaxDepth = 16;
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Why a file cannot be a project: thrown while reading, caught by the open.
class Damaged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A sound file this program cannot read (a later format).
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Json Parse(const std::string& bytes) {
  const auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) throw Damaged("Sie ist tiefer verschachtelt als jede Projektdatei.");
    return true;
  };
  try {
    return Json::parse(bytes, limitDepth);
  } catch (const Json::parse_error& error) {
    throw Damaged("Sie ist kein gültiger JSON-Text (Fehler bei Byte " + std::to_string(error.byte) + ").");
  } catch (const Json::exception& error) {
    throw Damaged("Sie ist kein gültiger JSON-Text (" + std::string(error.what()) + ").");
  }
}

// A path as the file keeps it; see PathToJson of the writer.
struct StoredPath {
  std::string path;
  std::string relative;
};

// The members of one JSON object, each read into a value when it is there.
// A member that is there with the wrong type or outside its range is damage.
bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

class ObjectReader {
 public:
  ObjectReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object())
      throw Damaged(where_.empty() ? "Sie enthält kein JSON-Objekt." : where_ + " ist kein JSON-Objekt.");
  }

  const Json* Find(std::string_view key) const {
    const auto found = object_.find(std::string(key));
    return found == object_.end() ? nullptr : &*found;
  }
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  void Text(std::string_view key, std::string& target) const {
    if (const Json* value = Find(key)) target = TextOf(*value, key);
  }

  void Bool(std::string_view key, bool& target) const {
    const Json* value = Find(key);
    if (!value) return;
    if (!value->is_boolean()) throw Damaged(Name(key) + " muss true oder false sein.");
    target = value->get<bool>();
  }

  void Int(std::string_view key, std::int32_t& target, std::int64_t minimum, std::int64_t maximum) const {
    const Json* value = Find(key);
    if (!value) return;
    const std::optional<std::int64_t> number = WholeNumber(*value);
    if (!number || *number < minimum || *number > maximum)
      throw Damaged(Name(key) + " muss eine ganze Zahl von " + std::to_string(minimum) + " bis " +
                    std::to_string(maximum) + " sein.");
    target = static_cast<std::int32_t>(*number);
  }

  std::optional<StoredPath> Path(std::string_view key) const {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    StoredPath path;
    if (!value->is_object() || value->contains("bytes")) {
      path.path = TextOf(*value, key);
    } else {
      const ObjectReader stored(*value, Name(key));
      if (!stored.Has(kPathKey)) throw Damaged(Name(key) + " nennt keinen Pfad.");
      stored.Text(kPathKey, path.path);
      stored.Text(kRelativeKey, path.relative);
    }
    // A NUL would end the path early for the system, after every check.
    if (HasNul(path.path) || HasNul(path.relative)) throw Damaged(Name(key) + " enthält ein Nullbyte.");
    return path;
  }

  std::string Name(std::string_view key) const {
    return where_.empty() ? std::string(key) : where_ + "." + std::string(key);
  }

 private:
  static std::optional<std::int64_t> WholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
  }

  std::string TextOf(const Json& value, std::string_view key) const {
    std::optional<std::string> text = TextFromJson(value);
    if (!text) throw Damaged(Name(key) + " ist kein Text.");
    if (text->size() > kProjectTextLimit)
      throw Damaged(Name(key) + " ist länger als " + std::to_string(kProjectTextLimit) + " Bytes.");
    return std::move(*text);
  }

  const Json& object_;
  std::string where_;
};

// Where a stored path points now. The relative form comes first: it is what
// still holds after the project folder moved with its pictures. A file that is
// in neither place keeps the path as given and is listed as missing.
std::string ResolvePath(const StoredPath& stored, const fs::path& baseFolder, ProjectFileResult& result) {
  if (stored.path.empty() && stored.relative.empty()) return {};
  std::error_code error;
  std::vector<fs::path> candidates;
  if (!stored.relative.empty()) candidates.push_back((baseFolder / stored.relative).lexically_normal());
  if (!stored.path.empty()) candidates.push_back((baseFolder / stored.path).lexically_normal());
  for (const fs::path& candidate : candidates) {
    if (fs::exists(candidate, error)) return candidate.string();
  }
  const std::string kept = candidates.back().string();
  result.missingFiles.push_back(kept);
  return kept;
}

// The indices of the albums among `items`, each after its parent: an album may
// be listed after the pictures and albums inside it, and a stored path gets
// one step longer with each level.
std::vector<std::size_t> AlbumsParentsFirst(const std::vector<std::unique_ptr<CProjectItem>>& items) {
  std::vector<std::pair<std::ptrdiff_t, std::size_t>> albums;  // depth, index
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& parent = items[i]->parentPath;
    if (items[i]->isAlbum) albums.emplace_back(parent == "/" ? 0 : std::count(parent.begin(), parent.end(), '/'), i);
  }
  std::stable_sort(albums.begin(), albums.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::size_t> indices;
  for (const auto& album : albums) indices.push_back(album.second);
  return indices;
}

class ProjectReader {
 public:
  ProjectReader(const Json& root, fs::path baseFolder, CProject& staged, ProjectFileResult& result)
      : root_(root, ""), baseFolder_(std::move(baseFolder)), staged_(staged), result_(result) {}

  void Read() {
    ReadProjectType();
    // A value the chosen template locks stays as the template sets it, as on
    // the pages; without a template every saved value is kept.
    keepLocks_ = staged_.projectType != 0;
    if (const Json* section = root_.Find(kCreatePageKey)) ReadCreatePage(ObjectReader(*section, kCreatePageKey));
    if (const Json* section = root_.Find(kImageSettingsKey)) ReadImageSettings(ObjectReader(*section, kImageSettingsKey));
    if (const Json* section = root_.Find(kProjectSettingsKey))
      ReadProjectSettings(ObjectReader(*section, kProjectSettingsKey));
    if (const Json* section = root_.Find(kMetadataKey)) {
      const ObjectReader metadata(*section, kMetadataKey);
      for (const auto& field : kMetadataTexts) metadata.Text(field.key, staged_.*field.member);
    }
    root_.Int(kControlSetKey, staged_.controlSet, 0, 9999);
    root_.Text(kPublishKey, staged_.publishAddress);
    if (const Json* items = root_.Find(kItemsKey)) ReadItems(*items);
  }

 private:
  void ReadProjectType() {
    std::int32_t type = 0;
    root_.Int(kProjectTypeKey, type, 0, kMaxInt);
    if (type == 0) return;
    if (!IsRunnableProjectType(type) || !CatalogueHolds(staged_.BuildTemplateCatalogue(), type)) {
      result_.notes.push_back("Die Vorlage " + std::to_string(type) +
                              " gibt es nicht mehr. Die Werte des Projekts bleiben erhalten; bitte wählen Sie "
                              "auf der Seite \"Projektauswahl\" eine Vorlage.");
      return;
    }
    staged_.SelectProjectType(type);
  }

  bool Open(bool enabled) const { return enabled || !keepLocks_; }

  // A file the run reads (the watermark, the own page): as chosen in a dialog,
  // it must be a file. Something else there (a folder, a device, a FIFO) is
  // dropped with a note; a file that is gone stays and is listed as missing.
  std::string FilePath(const ObjectReader& section, std::string_view key, const std::string& current,
                       const std::string& what) {
    const std::optional<StoredPath> stored = section.Path(key);
    if (!stored) return current;
    const std::size_t missing = result_.missingFiles.size();
    std::string path = ResolvePath(*stored, baseFolder_, result_);
    if (path.empty() || result_.missingFiles.size() > missing || platform::IsRegularFile(path)) return path;
    result_.notes.push_back(what + " " + path + " ist keine gewöhnliche Datei und wurde aus dem Projekt entfernt.");
    return {};
  }

  void ReadCreatePage(const ObjectReader& section) {
    CreatePageValues& values = staged_.createPage;
    // The project folder is where output goes: it need not exist yet.
    if (const std::optional<StoredPath> folder = section.Path(kProjectFolderKey)) {
      ProjectFileResult ignored;
      SetProjectFolder(values, ResolvePath(*folder, baseFolder_, ignored));
    }
    std::string name = values.projectName;
    section.Text(kProjectNameKey, name);
    OnProjectNameChanged(values, name);
  }

  void ReadNumbers(const ObjectReader& section, bool imageSettings) {
    ImageSettingsValues& image = staged_.imageSettings;
    ProjectSettingsValues& pages = staged_.projectSettings;
    for (const NumericRange& range : kNumericRanges) {
      if (IsImageSettingsField(range.field) != imageSettings) continue;
      std::int32_t value = FieldValue(image, pages, range.field);
      section.Int(range.name, value, range.minimum, range.maximum);
      if (Open(IsFieldEnabled(image, pages, range.field))) FieldValue(image, pages, range.field) = value;
    }
  }

  void ReadImageSettings(const ObjectReader& section) {
    ImageSettingsValues& values = staged_.imageSettings;
    ReadNumbers(section, true);
    for (const auto& field : kImageIndexes) {
      std::int32_t index = values.*field.member;
      section.Int(field.key, index, 0, field.count - 1);
      const bool locked = field.member == &ImageSettingsValues::formatIndex && !values.formatEnabled;
      if (Open(!locked)) values.*field.member = index;
    }
    for (const auto& field : kImageTexts) section.Text(field.key, values.*field.member);
    values.watermarkFile = FilePath(section, kWatermarkFileKey, values.watermarkFile, "Das Wasserzeichen");
    for (const PresetField& preset : kPresets) ReadPreset(section, preset);
    bool keepNames = values.keepNames;
    section.Bool(kKeepNamesKey, keepNames);
    if (Open(values.keepNamesEnabled)) values.keepNames = keepNames;
  }

  // The entry the row's list shows; the edits open as choosing it opens them.
  void ReadPreset(const ObjectReader& section, const PresetField& preset) {
    SizeRowState& state = RowState(staged_.imageSettings, preset.row);
    const auto count = static_cast<std::int64_t>(SizePresets(preset.row).size());
    std::int32_t index = state.presetIndex;
    section.Int(preset.key, index, 0, count - 1);
    if (!section.Has(preset.key) || !Open(state.listEnabled)) return;
    state.presetIndex = index;
    if (!keepLocks_) return;
    const bool fixed = index == kPresetNoImage || (preset.row != SizeRow::A && index == kPresetOriginal);
    state.widthEnabled = !fixed;
    state.heightEnabled = !fixed;
  }

  void ReadProjectSettings(const ObjectReader& section) {
    ProjectSettingsValues& values = staged_.projectSettings;
    ReadNumbers(section, false);
    for (const auto& field : kProjectBools) {
      bool value = values.*field.member;
      section.Bool(field.key, value);
      if (Open(IsBoolEnabled(field.member))) values.*field.member = value;
    }
    const bool rowsEnabled[] = {values.backgroundColorEnabled, values.borderColorEnabled, values.fontFaceEnabled,
                                values.textColorEnabled, values.linkColorEnabled, values.textSizeEnabled};
    for (std::size_t i = 0; i < kProjectTexts.size(); ++i) {
      std::string value = values.*kProjectTexts[i].member;
      section.Text(kProjectTexts[i].key, value);
      if (Open(rowsEnabled[i])) values.*kProjectTexts[i].member = value;
    }
    const std::string ownPage = FilePath(section, kOwnPageKey, values.ownPage, "Die eigene Webseite");
    if (Open(values.ownPageEnabled)) values.ownPage = ownPage;
  }

  bool IsBoolEnabled(bool ProjectSettingsValues::*member) const {
    const ProjectSettingsValues& values = staged_.projectSettings;
    if (member == &ProjectSettingsValues::fadeEffect) return values.slideshowOptionsEnabled;
    if (member == &ProjectSettingsValues::noJavaScript) return values.noJavaScriptEnabled;
    return true;  // the caption options are never locked
  }

  void ReadItems(const Json& items) {
    if (!items.is_array()) throw Damaged(std::string(kItemsKey) + " ist keine Liste.");
    std::vector<std::string> where;
    for (std::size_t i = 0; i < items.size(); ++i) {
      where.push_back(std::string(kItemsKey) + "[" + std::to_string(i) + "]");
      const ObjectReader stored(items[i], where.back());
      staged_.items.push_back(ReadItem(stored));
    }
    PlaceItems(where);
  }

  // Album names are cleaned as the album page cleans them, and every path is
  // built again from the cleaned names: an item's parentPath must name the
  // top or an album of the file, so no path can lead out of the images folder.
  void PlaceItems(const std::vector<std::string>& where) {
    std::map<std::string, std::string> albumPaths{{"/", "/"}};  // as stored -> as cleaned
    const auto place = [&](std::size_t i) {
      CProjectItem& item = *staged_.items[i];
      const auto parent = albumPaths.find(item.parentPath);
      if (parent == albumPaths.end())
        throw Damaged(where[i] + ".parentPath nennt kein Album der Datei.");
      const std::string storedPath = item.isAlbum ? CProject::AlbumPathOf(item) : std::string();
      item.parentPath = parent->second;
      if (!item.isAlbum) return;
      item.name = CProject::CleanAlbumName(item.name);
      albumPaths.emplace(storedPath, CProject::AlbumPathOf(item));
    };
    for (const std::size_t album : AlbumsParentsFirst(staged_.items)) place(album);
    for (std::size_t i = 0; i < staged_.items.size(); ++i) {
      if (!staged_.items[i]->isAlbum) place(i);
    }
  }

  std::unique_ptr<CProjectItem> ReadItem(const ObjectReader& stored) {
    auto item = std::make_unique<CProjectItem>();
    item->parentPath = "/";
    stored.Bool(kIsAlbumKey, item->isAlbum);
    for (const auto& field : kItemTexts) stored.Text(field.key, (*item).*field.member);
    if (item->parentPath.empty() || item->parentPath.front() != '/')
      throw Damaged(stored.Name("parentPath") + " muss mit / beginnen.");
    if (item->isAlbum) {
      // An album's name is one step of the paths below it; "." or ".." (or
      // nothing left once cleaned) would be no step at all.
      if (item->name.find('/') != std::string::npos)
        throw Damaged(stored.Name("name") + " muss ein Albumname ohne / sein.");
      if (HasNul(item->name)) throw Damaged(stored.Name("name") + " enthält ein Nullbyte.");
      if (CProject::CleanAlbumName(item->name).empty())
        throw Damaged(stored.Name("name") + " ist kein Albumname.");
      return item;
    }
    const std::optional<StoredPath> file = stored.Path(kFilePathKey);
    if (!file || (file->path.empty() && file->relative.empty()))
      throw Damaged(stored.Name(kFilePathKey) + " fehlt: ein Bild braucht seine Datei.");
    item->filePath = ResolvePath(*file, baseFolder_, result_);
    if (item->name.empty()) item->name = fs::path(item->filePath).filename().string();
    for (const auto& [key, member] : kItemSizes) stored.Int(key, (*item).*member, 0, kMaxInt);
    stored.Int(kRotationKey, item->rotation, 0, 270);
    if (item->rotation % 90 != 0) throw Damaged(stored.Name(kRotationKey) + " muss 0, 90, 180 oder 270 sein.");
    for (const auto& flip : kItemFlips) stored.Bool(flip.key, (*item).*flip.member);
    return item;
  }

  ObjectReader root_;
  fs::path baseFolder_;
  CProject& staged_;
  ProjectFileResult& result_;
  bool keepLocks_ = false;
};

std::string ReadProblemText(const std::string& path, const platform::DocumentRead& read) {
  using Problem = platform::DocumentRead::Problem;
  const std::string file = "Die Projektdatei " + path;
  switch (read.problem) {
    case Problem::Missing: return file + " gibt es nicht.";
    case Problem::Folder: return file + " ist ein Ordner.";
    case Problem::NotRegularFile: return file + " ist keine gewöhnliche Datei.";
    case Problem::TooLarge:
      return file + " ist größer als " + std::to_string(kProjectFileLimit >> 20) + " MB und damit keine Projektdatei.";
    case Problem::Unreadable: return file + " kann nicht gelesen werden: " + std::strerror(read.error);
    case Problem::None: break;
  }
  return {};
}

// The format marker and version; a later version is refused with its number.
void CheckFormat(const Json& root, const std::string& path) {
  const ObjectReader reader(root, "");
  std::string format;
  reader.Text(kFormatKey, format);
  if (format != kProjectFileFormat) throw Damaged("Sie ist keine Galvora-Projektdatei.");
  std::int32_t version = 0;
  reader.Int(kVersionKey, version, 1, kMaxInt);
  if (version == 0) throw Damaged("Sie nennt keine Formatversion.");
  if (version > kProjectFileVersion)
    throw Refused("Die Projektdatei " + path + " hat das Format " + std::to_string(version) +
                             " einer neueren Galvora-Version; dieses Programm liest Projektdateien bis Format " +
                             std::to_string(kProjectFileVersion) + ".");
}

ProjectFileResult Refusal(std::string message) {
  ProjectFileResult result;
  result.message = std::move(message);
  return result;
}

fs::path AbsoluteFolderOf(const std::string& path) {
  std::error_code error;
  return fs::absolute(path, error).lexically_normal().parent_path();
}

}  // namespace

ProjectFileResult CProject::OpenProjectFile(const std::string& path) {
  if (IsRunActive()) return Refusal("Während Galvora arbeitet, kann kein Projekt geöffnet werden.");
  const platform::DocumentRead read = platform::ReadDocument(path, kProjectFileLimit);
  if (read.problem != platform::DocumentRead::Problem::None) return Refusal(ReadProblemText(path, read));
  ProjectFileResult result;
  CProject staged;
  staged.configFolder = configFolder;
  staged.ctrlFolder = ctrlFolder;
  staged.createPage = createPage;
  try {
    const Json root = Parse(read.bytes);
    CheckFormat(root, path);
    ProjectReader(root, AbsoluteFolderOf(path), staged, result).Read();
  } catch (const Refused& refusal) {
    return Refusal(refusal.what());
  } catch (const Damaged& damage) {
    return Refusal("Die Projektdatei " + path + " ist beschädigt und wurde nicht geöffnet. " + damage.what());
  } catch (const Json::exception& error) {
    return Refusal("Die Projektdatei " + path + " ist beschädigt und wurde nicht geöffnet. " + error.what());
  }
  projectType = staged.projectType;
  templateName = std::move(staged.templateName);
  noHomeText = std::move(staged.noHomeText);
  noUpText = std::move(staged.noUpText);
  albumsAllowed = staged.albumsAllowed;
  imageSettings = std::move(staged.imageSettings);
  projectSettings = std::move(staged.projectSettings);
  createPage = std::move(staged.createPage);
  for (const auto& field : kMetadataTexts) this->*field.member = std::move(staged.*field.member);
  controlSet = staged.controlSet;
  publishAddress = std::move(staged.publishAddress);
  items = std::move(staged.items);
  projectFilePath = path;
  MarkUnchanged();
  result.ok = true;
  return result;
}
