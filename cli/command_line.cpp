// Parsing the command line against the option table.
#include "cli/command_line.h"

#include <sstream>

namespace cli {

// Built once on the first call and kept for the program's life; group order and option order are
// the order of the help text, and the names are what the parser accepts.
const std::vector<OptionGroup>& OptionTable() {
  static const std::vector<OptionGroup> table = {
      {"Project",
       {{"type", "N", "project type (template) number; without it and --project: 1001. See --list-templates"},
        {"list-templates", "", "print the template catalogue with numbers and labels"},
        {"project-folder", "DIR", "parent folder of the output (default: the last one chosen, else ~/Documents/Ostrel Galvora)"},
        {"name", "NAME", "project name = output folder below the project folder (default: a time stamp YYYYMMDDhhmmss)"},
        {"project", "FILE", "build the project saved in FILE (window or --save-project); the other options override its values"},
        {"save-project", "FILE", "save the project this call describes to FILE, e.g. urlaub.galvora"},
        {"dry-run", "", "print what a run would do to each file (new, changed, renamed, unchanged, removed) and write nothing (but the --save-project file)"},
        {"rebuild", "", "make every picture and page anew instead of keeping the unchanged ones"},
        {"quiet", "", "print only warnings and errors"},
        {"jobs", "N", "convert N pictures at once (default: one per processor core)"},
        {"version", "", "print the version"},
        {"help", "", "print this help"}}},
      {"Publishing (only new and changed files travel)",
       {{"publish", "URL", "after the build, send the site to sftp://user@host:port/path, ftps://..., ftp://... or file:///path (kept with --save-project)"},
        {"publish-only", "", "with --project: publish the project's output folder without building, to --publish or the address the project keeps"},
        {"accept-host-key", "KEY", "trust a server not known yet: its ssh key (SHA256:...) or its certificate's key (sha256//...), as the refusal names it"},
        {"password-file", "FILE", "the password: the first line of FILE (else the environment variable GALVORA_PASSWORD, else the desktop's keyring)"}}},
      {"Input (each INPUT is an image file or a folder)",
       {{"subfolders", "", "also take the images of subfolders"},
        {"albums", "", "make an album of each subfolder (implies --subfolders; types with albums only)"},
        {"filter", "0..10", "image types taken from folders: 0 all (default), 1 JPEG, 2 GIF, 3 BMP, 4 PNG, 5 TIFF, 6 PSD, 7 HEIC/HEIF, 8 AVIF, 9 WebP, 10 camera RAW"},
        {"no-auto-orient", "", "keep the stored pixels of photos whose EXIF orientation says to turn them"}}},
      {"Image sizes (the picture is fitted into the box, proportions kept)",
       {{"size-a", "WxH", "size A, e.g. 160x120 (default: the template's)"},
        {"size-b", "WxH|original|none", "size B; original copies the source file unchanged"},
        {"size-c", "WxH|original|none", "size C"},
        {"prefix-a", "TEXT", "file name prefix of size A (default gvra)"},
        {"prefix-b", "TEXT", "file name prefix of size B (default gvrb)"},
        {"prefix-c", "TEXT", "file name prefix of size C (default gvrc)"},
        {"storage-folder", "NAME", "folder that receives the pictures (default images)"},
        {"keep-names", "", "batch conversion (3001): name each picture after its source (IMG_4103.jpg), not gvra00012.jpg"}}},
      {"Image format",
       {{"format", "jpg|png|bmp|tif|gif", "output format (default jpg)"},
        {"quality", "25..100", "JPEG quality (default 75)"},
        {"resample", "box|bicubic|bilinear|bspline", "resampling filter (default bilinear)"}}},
      {"Watermark",
       {{"watermark", "FILE", "picture stamped onto every output picture"},
        {"watermark-position", "0..8|NAME", "0 Zentriert (default), 1 Oben-Links, 2 Oben-Mitte, 3 Oben-Rechts, 4 Links, 5 Rechts, 6 Unten-Links, 7 Unten-Mitte, 8 Unten-Rechts"},
        {"watermark-transparency", "1..255", "blend factor, 255 opaque (default 150)"},
        {"watermark-size", "1..100", "size in percent of the picture (default 50)"},
        {"watermark-offset", "X,Y", "distance from the edge in pixels, each 0..200 (default 0,0)"}}},
      {"Pages",
       {{"columns", "1..100", "pictures per table row"},
        {"rows", "0..100", "table rows per page, 0 = all on one page"},
        {"table-width", "0..10000", "table width in pixels, 0 = full width"},
        {"table-border", "0..10", "table border in pixels"},
        {"cell-spacing", "0..100", "cell spacing in pixels"},
        {"cell-padding", "0..100", "cell padding in pixels"},
        {"background-color", "#RRGGBB", "page background colour, or \"(Standard)\""},
        {"border-color", "#RRGGBB", "table colour, or \"(Standard)\""},
        {"font", "NAME", "font name, or \"(Standard)\""},
        {"text-size", "SIZE", "text size, or \"(Standard)\""},
        {"text-color", "#RRGGBB", "text colour, or \"(Standard)\""},
        {"link-color", "#RRGGBB", "link colour, or \"(Standard)\""},
        {"fade", "", "slideshows blend pictures into each other (default where the template allows it)"},
        {"no-fade", "", "slideshows switch pictures without blending"},
        {"slide-duration", "MS", "time each slideshow picture is shown, 1000..120000 (default 5000)"},
        {"no-javascript", "", "write pages without scripts"},
        {"own-page", "FILE", "your own web page holding ##GALVORA## (types 2001 to 2003)"},
        {"control-set", "N", "button set of the own-page types (default 101)"}}},
      {"Captions",
       {{"captions", "LIST", "where captions come from: any of iptc,comment,exif (default iptc,comment), or filename"}}},
      {"Metadata written into JPEG pictures (defaults: the saved ones)",
       {{"iptc-title", "TEXT", "IPTC object name"},
        {"iptc-caption", "TEXT", "IPTC caption; <IMAGE> stands for the picture's own caption"},
        {"iptc-author", "TEXT", "IPTC by-line"},
        {"iptc-copyright", "TEXT", "IPTC copyright notice"},
        {"jpeg-comment", "TEXT", "JPEG comment; <IMAGE> stands for the picture's own caption"}}},
  };
  return table;
}

namespace {

// Exact, case-sensitive linear search over every group; null means the parser refuses the name.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionGroup& group : OptionTable())
    for (const OptionSpec& option : group.options)
      if (option.name == name) return &option;
  return nullptr;
}

}  // namespace

// True for any occurrence, with or without a value.
bool CommandLine::Has(std::string_view name) const {
  for (const auto& [key, value] : options)
    if (key == name) return true;
  return false;
}

// Keeps overwriting, so the last occurrence wins; a switch yields an empty string, which is still
// a present value.
std::optional<std::string> CommandLine::Value(std::string_view name) const {
  std::optional<std::string> found;
  for (const auto& [key, value] : options)
    if (key == name) found = value;
  return found;
}

// Accepts "--name value" and "--name=value". After "--" every argument is an input, and a lone "-"
// is an input too.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool onlyInputs = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Anything not starting with "--", and any argument after "--", falls through to the input
    // branch.
    if (onlyInputs || argument.size() < 2 || argument.rfind("--", 0) != 0) {
      // A single-dash word such as "-q" is refused rather than taken as a file name.
      if (!onlyInputs && argument.size() > 1 && argument[0] == '-')
        throw UsageError("unknown option " + argument + " (see --help)");
      line.inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyInputs = true;
      continue;
    }
    const std::size_t equals = argument.find('=');
    // The name ends before the first '=': "--size-a=640x480" gives "size-a", and the value
    // "640x480" is cut out below.
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionSpec* known = FindOption(name);
    if (!known) throw UsageError("unknown option --" + name + " (see --help)");
    if (known->argument.empty()) {
      // Even "--quiet=" is refused, so a switch never carries text.
      if (equals != std::string::npos) throw UsageError("--" + name + " takes no value");
      line.options.emplace_back(name, "");
    } else if (equals != std::string::npos) {
      // An empty value after '=' is kept as written: "--name=" gives "".
      line.options.emplace_back(name, argument.substr(equals + 1));
    } else {
      // The next argument is taken whatever it looks like, so "--name --quiet" sets the name to
      // "--quiet".
      if (i + 1 >= arguments.size()) throw UsageError("--" + name + " needs a value: " + std::string(known->argument));
      line.options.emplace_back(name, arguments[++i]);
    }
  }
  return line;
}

// Options with their argument form a left column padded to 34 characters; a longer left part puts
// its help on the next line, indented by 34. "  --type N" is 10 long and gets 24 spaces.
std::string HelpText() {
  std::ostringstream text;
  text << "Usage: galvora-cli [--type N] [OPTIONS] INPUT...\n"
          "       galvora-cli --project FILE [OPTIONS] [INPUT...]\n"
          "Turns photographs into a web album, a slideshow, pictures set into your own page,\n"
          "or a batch of converted files, with the same templates as the Galvora window.\n"
          "Options the chosen template locks are refused.\n";
  for (const OptionGroup& group : OptionTable()) {
    text << "\n" << group.title << ":\n";
    for (const OptionSpec& option : group.options) {
      std::string left = "  --" + std::string(option.name);
      if (!option.argument.empty()) left += " " + std::string(option.argument);
      text << left;
      if (left.size() < 34)
        text << std::string(34 - left.size(), ' ');
      else
        text << "\n" << std::string(34, ' ');
      text << option.help << "\n";
    }
  }
  // These numbers match the exit constants declared for the job.
  text << "\nExit status: 0 success, 1 some pictures or pages failed, 2 bad call, 130 cancelled.\n";
  return text.str();
}

}  // namespace cli
