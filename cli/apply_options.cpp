// Option values into page values. Each option names the page value it sets and
// the enabled state that a template uses to lock it; a locked option is refused
// rather than ignored, so a script never silently gets something else.
#include "cli/apply_options.h"
#include "platform/ascii_text.h"

#include <cctype>
#include <cstdio>
#include <functional>

#include "imaging/metadata_limits.h"
#include "model/page_values.h"
#include "model/project.h"
#include "model/template_config.h"
#include "pages/control_sets.h"
#include "pages/own_page_check.h"
#include "platform/file_system.h"

namespace cli {
namespace {

// The first web album of the catalogue ("Klassisch hell").
constexpr std::int32_t kDefaultProjectType = 1001;

// Returns the whole number that ReadIntegerText finds in the text; when it finds none, throws an
// OptionError that names the option and quotes the raw text, so the caller never sees a partial or
// default value.
std::int64_t ParseWhole(const std::string& option, const std::string& text) {
  const auto value = ReadIntegerText(text);
  if (!value) throw OptionError("--" + option + " needs a whole number, not \"" + text + "\"");
  return *value;
}

// Parses first, so malformed text gets the whole-number message and only well-formed text reaches
// the range check; the range message quotes the field's minimum and maximum from RangeOf.
std::int32_t ParseInRange(const std::string& option, const std::string& text, NumericField field) {
  const std::int64_t value = ParseWhole(option, text);
  const NumericRange& range = RangeOf(field);
  if (!IsInRange(field, value))
    throw OptionError("--" + option + " must be between " + std::to_string(range.minimum) + " and " +
                      std::to_string(range.maximum) + ", not " + text);
  // Only a value that IsInRange accepted reaches this cast to 32 bits.
  return static_cast<std::int32_t>(value);
}

// Looks a word up in a fixed list: its index, or its position given as a number.
int ParseChoice(const std::string& option, const std::string& text,
                const std::vector<std::string_view>& words) {
  // Matching ignores case on both sides, so "PNG" finds "png". Words are tried before numbers;
  // with {"jpg", "png", "bmp"} the text "2" matches no word, is read as a position and gives 2
  // (bmp). A number is accepted only from 0 to size - 1.
  const std::string wanted = platform::LowerAscii(text);
  for (std::size_t i = 0; i < words.size(); ++i)
    if (platform::LowerAscii(std::string(words[i])) == wanted) return static_cast<int>(i);
  if (const auto number = ReadIntegerText(text); number && *number >= 0 &&
                                                  *number < static_cast<std::int64_t>(words.size()))
    return static_cast<int>(*number);
  std::string choices;
  // Puts the separator only between entries, so the message reads "jpg, png, bmp, tif, gif".
  for (const auto word : words) choices += (choices.empty() ? "" : ", ") + std::string(word);
  throw OptionError("--" + option + " must be one of " + choices + ", not \"" + text + "\"");
}

// Holds the parsed line and the project by reference and must not outlive either. Every option
// passes through Option, so a given value and a locked control always produce the same refusal
// text, naming the template's number and name.
class Applier {
 public:
  Applier(const CommandLine& line, CProject& project) : line_(line), project_(project) {}

  // Calls `apply` with the option's value when it was given; refuses it when
  // the template locks the control behind it.
  void Option(const std::string& name, bool enabled, const std::function<void(const std::string&)>& apply) {
    // Value yields the last occurrence of a repeated option, so "--quality 50 --quality 80"
    // applies 80.
    const auto value = line_.Value(name);
    // An option that was not given leaves the template's value as it is; the lock is checked only
    // for given options, so a locked control never fails a call that leaves it alone.
    if (!value) return;
    if (!enabled)
      throw OptionError("--" + name + " is locked by template " + std::to_string(project_.projectType) +
                        " (" + project_.templateName + ")");
    // `apply` may throw its own OptionError for a malformed value; nothing is written unless it
    // returns normally.
    apply(*value);
  }

  void Number(const std::string& name, NumericField field, bool enabled) {
    Option(name, enabled, [&](const std::string& text) {
      // FieldValue picks the slot for `field` in either the image or the project settings; the
      // lambda captures by reference, which holds because Option calls it before returning.
      FieldValue(project_.imageSettings, project_.projectSettings, field) = ParseInRange(name, text, field);
    });
  }

  void Text(const std::string& name, std::string& target, bool enabled = true) {
    // The text is stored unchecked; colour, font and size values are passed on as written.
    Option(name, enabled, [&](const std::string& text) { target = text; });
  }

  // Sets `target` when the switch was given.
  void Switch(const std::string& name, bool enabled, bool& target) {
    // Tests presence rather than a value, since the parser refuses a value on a switch.
    if (!line_.Has(name)) return;
    // The message speaks of batch conversion because the only switch applied here is keep-names.
    if (!enabled) throw OptionError("--" + name + " is only for batch conversion (template 3001)");
    target = true;
  }

 private:
  const CommandLine& line_;
  CProject& project_;
};

void ApplySize(Applier& applier, CProject& project, SizeRow row, const std::string& name) {
  const SizeRowState& state = RowState(project.imageSettings, row);
  // The size option is open when either the row's preset list or its width control is enabled.
  applier.Option(name, state.listEnabled || state.widthEnabled, [&](const std::string& text) {
    const std::string word = platform::LowerAscii(text);
    // Both stay 0 for "none", which later selects the no-image preset.
    std::int32_t width = 0, height = 0;
    if (word == "original") {
      // Size A must always be a real box; "original" and "none" are refused for it only.
      if (row == SizeRow::A) throw OptionError("--" + name + " cannot be original; only sizes B and C can");
      width = height = kOriginalSize;
    } else if (word == "none") {
      if (row == SizeRow::A) throw OptionError("--" + name + " cannot be none; every project needs size A");
    } else {
      // Splits at the first 'x' of the lowered text, so "640X480" gives 640 and 480; without an
      // 'x' both sides are empty and the text is refused.
      const std::size_t x = word.find('x');
      const auto w = x == std::string::npos ? std::nullopt : ReadIntegerText(word.substr(0, x));
      const auto h = x == std::string::npos ? std::nullopt : ReadIntegerText(word.substr(x + 1));
      // Each side must be from 1 to 9999; the message mentions original and none only for rows B
      // and C, which accept them.
      if (!w || !h || *w < 1 || *h < 1 || *w > 9999 || *h > 9999)
        throw OptionError("--" + name + " must be WxH with each between 1 and 9999" +
                          std::string(row == SizeRow::A ? "" : ", original or none") + ", not \"" + text + "\"");
      width = static_cast<std::int32_t>(*w);
      height = static_cast<std::int32_t>(*h);
    }
    // The row shows what it now holds, as if picked in the window.
    SelectSizePreset(project.imageSettings, row,
                     width == 0 ? kPresetNoImage : IsOriginalBox(width, height) ? kPresetOriginal : kPresetUser);
    // Written after the preset is selected, so these are the values the row ends with.
    RowWidth(project.imageSettings, row) = width;
    RowHeight(project.imageSettings, row) = height;
  });
}

// A prefix starts the pictures' file names; a "/" in it would put them into
// another folder, possibly outside the output.
void ApplyPrefix(Applier& applier, const std::string& name, std::string& prefix) {
  // The prefix is never locked; only a "/" is refused, and an empty prefix is accepted.
  applier.Option(name, true, [&](const std::string& text) {
    if (text.find('/') != std::string::npos)
      throw OptionError("--" + name + " must not contain /, not \"" + text + "\"");
    prefix = text;
  });
}

// Reads the line directly rather than through the Applier, so captions are never refused as
// locked.
void ApplyCaptions(const CommandLine& line, ProjectSettingsValues& values) {
  const auto text = line.Value("captions");
  if (!text) return;
  bool iptc = false, comment = false, exif = false, fileName = false;
  // The appended comma ends the last word, so "IPTC,Exif" becomes "iptc,exif," and yields iptc and
  // exif; empty pieces from ",," or a trailing comma are skipped.
  std::string rest = platform::LowerAscii(*text) + ",";
  for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1)) {
    const std::string word = rest.substr(0, comma);
    if (word == "iptc") iptc = true;
    else if (word == "comment") comment = true;
    else if (word == "exif") exif = true;
    else if (word == "filename") fileName = true;
    else if (!word.empty())
      throw OptionError("--captions takes iptc, comment, exif or filename, not \"" + word + "\"");
  }
  // A file-name caption stands alone; combining it with any metadata source is refused.
  if (fileName && (iptc || comment || exif))
    throw OptionError("--captions filename cannot be combined with iptc, comment or exif");
  // All four flags are assigned, so a source not listed is switched off rather than kept from the
  // template; an empty value turns every source off.
  values.captionFromIptc = iptc;
  values.captionFromJpegComment = comment;
  values.captionFromExif = exif;
  values.captionFromFileName = fileName;
}

void ApplyImageOptions(Applier& applier, CProject& project) {
  ImageSettingsValues& image = project.imageSettings;
  ApplySize(applier, project, SizeRow::A, "size-a");
  ApplySize(applier, project, SizeRow::B, "size-b");
  ApplySize(applier, project, SizeRow::C, "size-c");
  ApplyPrefix(applier, "prefix-a", image.prefixA);
  ApplyPrefix(applier, "prefix-b", image.prefixB);
  ApplyPrefix(applier, "prefix-c", image.prefixC);
  // The storage folder is never locked and is taken as written.
  applier.Text("storage-folder", image.storageFolder);
  applier.Switch("keep-names", image.keepNamesEnabled, image.keepNames);
  applier.Option("format", image.formatEnabled, [&](const std::string& text) {
    // The index is the position in this list: "jpg" and "0" give 0, "gif" and "4" give 4.
    image.formatIndex = ParseChoice("format", text, {"jpg", "png", "bmp", "tif", "gif"});
  });
  applier.Number("quality", NumericField::quality, true);
  applier.Option("resample", true, [&](const std::string& text) {
    image.filterIndex = ParseChoice("resample", text, {"box", "bicubic", "bilinear", "bspline"});
  });
  applier.Option("watermark", true, [&](const std::string& text) {
    // The file must exist when the options are applied, so a missing watermark stops the call
    // before any picture is made.
    if (!platform::IsRegularFile(text)) throw OptionError("--watermark: no such file: " + text);
    image.watermarkFile = text;
  });
  applier.Option("watermark-position", true, [&](const std::string& text) {
    // Accepts a position's name from kWatermarkPositions or its index into that list.
    image.watermarkPosition = ParseChoice("watermark-position", text,
                                          {kWatermarkPositions.begin(), kWatermarkPositions.end()});
  });
  applier.Number("watermark-transparency", NumericField::watermarkTransparency, true);
  applier.Number("watermark-size", NumericField::watermarkSize, true);
  applier.Option("watermark-offset", true, [&](const std::string& text) {
    // Splits at the first comma and range-checks each half against its own field, so "10,20" sets
    // X to 10 and Y to 20.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) throw OptionError("--watermark-offset must be X,Y, not \"" + text + "\"");
    image.watermarkOffsetX = ParseInRange("watermark-offset", text.substr(0, comma), NumericField::watermarkOffsetX);
    image.watermarkOffsetY = ParseInRange("watermark-offset", text.substr(comma + 1), NumericField::watermarkOffsetY);
  });
}

void ApplyPageOptions(const CommandLine& line, Applier& applier, CProject& project) {
  ProjectSettingsValues& pages = project.projectSettings;
  // Columns and rows share one lock, so a template that fixes its grid refuses both.
  applier.Number("columns", NumericField::columns, pages.columnsRowsEnabled);
  applier.Number("rows", NumericField::rows, pages.columnsRowsEnabled);
  applier.Number("table-width", NumericField::tableWidth, pages.tableWidthEnabled);
  applier.Number("table-border", NumericField::tableBorder, pages.tableBorderEnabled);
  applier.Number("cell-spacing", NumericField::cellSpacing, pages.cellSpacingEnabled);
  applier.Number("cell-padding", NumericField::cellPadding, pages.cellPaddingEnabled);
  applier.Text("background-color", pages.backgroundColor, pages.backgroundColorEnabled);
  applier.Text("border-color", pages.borderColor, pages.borderColorEnabled);
  applier.Text("font", pages.fontFace, pages.fontFaceEnabled);
  applier.Text("text-size", pages.textSize, pages.textSizeEnabled);
  applier.Text("text-color", pages.textColor, pages.textColorEnabled);
  applier.Text("link-color", pages.linkColor, pages.linkColorEnabled);
  // Checked before either is applied; otherwise fade would set true and no-fade would then quietly
  // set false.
  if (line.Has("fade") && line.Has("no-fade")) throw OptionError("--fade and --no-fade exclude each other");
  // The value is ignored, since a switch carries an empty one; Option is used rather than Switch
  // so the refusal names the template.
  applier.Option("fade", pages.slideshowOptionsEnabled, [&](const std::string&) { pages.fadeEffect = true; });
  applier.Option("no-fade", pages.slideshowOptionsEnabled, [&](const std::string&) { pages.fadeEffect = false; });
  applier.Number("slide-duration", NumericField::slideDuration, pages.slideshowOptionsEnabled);
  // Only sets the flag; without the switch the template's value is kept.
  applier.Option("no-javascript", pages.noJavaScriptEnabled, [&](const std::string&) { pages.noJavaScript = true; });
  ApplyCaptions(line, pages);
}

void ApplyOwnPage(Applier& applier, CProject& project) {
  // Both own-page options are open only to templates of the own-page family.
  const bool ownType = FamilyOf(project.projectType) == ProjectFamily::OwnPage;
  applier.Option("own-page", ownType, [&](const std::string& text) {
    const OwnPageCheck check = CheckOwnPage(text);
    if (check.problem == OwnPageProblem::unreadable) throw OptionError("--own-page: cannot read " + text);
    if (check.problem == OwnPageProblem::noMarker)
      throw OptionError("--own-page: " + text + " holds no " + std::string(kOwnPageMarker) + " marker");
    // Stores the path CheckOwnPage returns, not the raw text.
    project.projectSettings.ownPage = check.path;
  });
  // Runs whether or not --own-page was given: an own-page template needs a page from the option or
  // from the saved project.
  if (ownType && project.projectSettings.ownPage.empty())
    throw OptionError("template " + std::to_string(project.projectType) +
                      " sets pictures into your own page: give it with --own-page FILE");
  applier.Option("control-set", ownType, [&](const std::string& text) {
    const std::int64_t number = ParseWhole("control-set", text);
    // The catalogue is read from the project's control folder when the option is applied, and an
    // unknown number is answered with every number found there.
    const auto catalogue = ReadControlSetCatalogue(project.ctrlFolder);
    if (!FindControlSet(catalogue, static_cast<std::int32_t>(number))) {
      std::string known;
      for (const ControlSet& set : catalogue) known += (known.empty() ? "" : ", ") + std::to_string(set.number);
      throw OptionError("--control-set " + text + " does not exist; there are " + known);
    }
    project.controlSet = static_cast<std::int32_t>(number);
  });
}

// A call without a template makes the first web album, and says so.
void SelectDefaultProjectType(CProject& project, bool quiet) {
  // Selected before printing, so templateName is already the default template's name.
  project.SelectProjectType(kDefaultProjectType);
  // With --quiet the notice is dropped and the default is used silently.
  if (!quiet) {
    std::fprintf(stderr, "no --type given: making a web album with template %d (%s)\n", kDefaultProjectType,
                 project.templateName.c_str());
  }
}

}  // namespace

// Checks in order: the text is a number, the number is a runnable template rather than a catalogue
// group, and the catalogue holds it; only then is the project's template switched.
std::int32_t ChooseProjectType(const CommandLine& line, CProject& project) {
  const auto text = line.Value("type");
  if (!text) {
    SelectDefaultProjectType(project, line.Has("quiet"));
    return project.projectType;
  }
  const auto number = ReadIntegerText(*text);
  if (!number) throw OptionError("--type needs a template number, not \"" + *text + "\"");
  const auto type = static_cast<std::int32_t>(*number);
  if (!IsRunnableProjectType(type))
    throw OptionError("--type " + *text + " is a group of the catalogue, not a template (see --list-templates)");
  // The catalogue is built afresh on each call.
  if (!CatalogueHolds(project.BuildTemplateCatalogue(), type))
    throw OptionError("--type " + *text + ": no such template (see --list-templates)");
  project.SelectProjectType(type);
  return type;
}

// Expects the template to be chosen already, so each lock tested below is the chosen template's.
void ApplyOptions(const CommandLine& line, CProject& project) {
  Applier applier(line, project);
  // Only presence matters here; the albums themselves are made when folders are imported.
  if (line.Has("albums") && !project.albumsAllowed)
    throw OptionError("--albums: template " + std::to_string(project.projectType) + " (" +
                      project.templateName + ") has no albums");
  // Groups run in this order, so when several options are bad the first one met in this order is
  // reported.
  ApplyImageOptions(applier, project);
  ApplyPageOptions(line, applier, project);
  ApplyOwnPage(applier, project);
  // Not given, these keep the saved values.
  applier.Text("iptc-title", project.iptcTitle);
  applier.Text("iptc-caption", project.iptcCaption);
  applier.Text("iptc-author", project.iptcAuthor);
  applier.Text("iptc-copyright", project.iptcCopyright);
  applier.Text("jpeg-comment", project.jpegComment);
  // Refused before anything is written: the run would have to cut the text.
  const std::string tooLong = imaging::MetadataTooLong({{"--iptc-title", project.iptcTitle},
                                                       {"--iptc-caption", project.iptcCaption},
                                                       {"--iptc-author", project.iptcAuthor},
                                                       {"--iptc-copyright", project.iptcCopyright}},
                                                      {"--jpeg-comment", project.jpegComment});
  if (!tooLong.empty()) throw OptionError(tooLong);
}

}  // namespace cli
