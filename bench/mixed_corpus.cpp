// The benchmark's mixed corpus (see mixed_corpus.h).
#include "bench/mixed_corpus.h"

#include <lcms2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/bench_files.h"
#include "imaging/bitmap.h"
#include "imaging/nclx_profile.h"

namespace {

namespace fs = std::filesystem;

// Asks the shell whether `program` is on the PATH, with its output thrown away; true only when
// `command -v` exits with 0.
bool Has(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null").c_str()) == 0;
}

// The photograph's sRGB numbers taken as Display P3 numbers would show
// stronger colours; converted into Display P3 first, they show the same.
bool WriteDisplayP3Jpeg(const std::string& photo, const std::string& target, const std::string& profile) {
  // Returns false when the photograph cannot be read as a JPEG. Otherwise the pixels are converted
  // in place, one scan line of width pixels at a time, from sRGB to the profile given.
  const Bitmap picture(FreeImage_Load(FIF_JPEG, photo.c_str(), 0));
  if (!picture) return false;
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE p3 = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
  cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_BGR_8, p3, TYPE_BGR_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  for (unsigned y = 0; y < FreeImage_GetHeight(picture.get()); ++y) {
    BYTE* line = FreeImage_GetScanLine(picture.get(), static_cast<int>(y));
    cmsDoTransform(transform, line, line, FreeImage_GetWidth(picture.get()));
  }
  cmsDeleteTransform(transform);
  cmsCloseProfile(p3);
  cmsCloseProfile(srgb);
  // Embeds the same profile in the bitmap, so the saved JPEG (quality 90) carries the P3
  // description that matches its converted numbers.
  FreeImage_CreateICCProfile(picture.get(), const_cast<char*>(profile.data()), static_cast<long>(profile.size()));
  return FreeImage_Save(FIF_JPEG, picture.get(), target.c_str(), 90) == TRUE;
}

}  // namespace

std::string DisplayP3Profile() { return imaging::ProfileOfNclx(imaging::kDisplayP3); }

std::vector<CorpusFormat> MakeMixedCorpus(const std::vector<std::string>& photos, int count,
                                          const std::string& scratch) {
  struct Maker {
    const char* name;
    const char* extension;
    const char* program;   // the encoder, run as "program IN OUT"
    const char* command;   // with IN and OUT in it
  };
  // The order of this table is the order of the formats in the corpus.
  const Maker makers[] = {
      {"JPEG", "jpg", nullptr, nullptr},
      // The fastest presets: x265 and aom take minutes for one grainy 12-megapixel picture otherwise.
      {"HEIC", "heic", "heif-enc", "heif-enc -q 85 -p preset=ultrafast IN -o OUT"},
      {"AVIF", "avif", "avifenc", "avifenc -s 10 -j all --min 10 --max 30 IN OUT"},
      {"WebP", "webp", "cwebp", "cwebp -quiet -q 85 IN -o OUT"},
      {"PNG", "png", nullptr, nullptr},
      {"P3 JPEG", "jpg", nullptr, nullptr},
  };
  const std::string profile = DisplayP3Profile();
  std::vector<CorpusFormat> corpus;
  for (const Maker& maker : makers) {
    // Formats with no program (JPEG, PNG, P3 JPEG) are always tried; the others only when their
    // encoder is found.
    if (maker.program && !Has(maker.program)) {
      std::printf("%s left out: %s is missing\n", maker.name, maker.program);
      continue;
    }
    // The folder number counts only the formats kept so far. For example, with heif-enc missing,
    // AVIF gets corpus-1/.
    CorpusFormat format{maker.name, scratch + "corpus-" + std::to_string(corpus.size()) + "/", {}, false};
    format.displayP3 = std::string(maker.name) == "P3 JPEG";
    fs::create_directories(format.folder);
    // Takes at most the first `count` photos. For example, count 4 with 3 photos makes 3 files.
    for (int i = 0; i < count && i < static_cast<int>(photos.size()); ++i) {
      const std::string target =
          format.folder + fs::path(photos[static_cast<std::size_t>(i)]).stem().string() + "." + maker.extension;
      const std::string& photo = photos[static_cast<std::size_t>(i)];
      bool made = false;
      if (maker.command) {
        std::string line = maker.command;
        // Only the first IN and the first OUT are replaced, each with a quoted path.
        line.replace(line.find("IN"), 2, Quote(photo));
        line.replace(line.find("OUT"), 3, Quote(target));
        // A file counts as made only when the encoder exits with 0; its output is silenced.
        made = std::system((line + " > /dev/null 2>&1").c_str()) == 0;
      } else if (format.displayP3) {
        made = WriteDisplayP3Jpeg(photo, target, profile);
      } else if (std::string(maker.extension) == "png") {
        const Bitmap picture(FreeImage_Load(FIF_JPEG, photo.c_str(), 0));
        made = picture && FreeImage_Save(FIF_PNG, picture.get(), target.c_str(), PNG_Z_BEST_SPEED);
      } else {
        // The plain JPEG entry is the photograph copied unchanged.
        made = fs::copy_file(photo, target, fs::copy_options::overwrite_existing);
      }
      if (made) format.files.push_back(target);
    }
    // Inputs that fail are skipped; a format is kept only when at least one file was made.
    if (!format.files.empty()) corpus.push_back(std::move(format));
  }
  return corpus;
}
