// galvora-bench-convert: times the conversion of large JPEGs to size A
// (160 x 120) and size B (800 x 600), JPEG quality 75, bilinear, through
// CProject::ProcessImage, the call a run makes for every picture.
//
//   galvora-bench-convert [FOLDER] [--rounds N]
//
// Without FOLDER, 20 photographs of 12 megapixels are generated first. Each
// memory variant runs in a fresh process of its own, alternating for N rounds
// (default 2), and the best round counts: the machines are shared and noisy,
// so variants are compared within one run, never against old figures.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_options.h"
#include "imaging/memory_tuning.h"
#include "imaging/bitmap.h"
#include "model/project.h"

namespace {

namespace fs = std::filesystem;

// The name is both the word passed after --run and the key of the best results; the description is
// only printed under the table.
struct Variant {
  const char* name;
  const char* description;
};

// This order is the order within each round and the order of the printed rows.
constexpr Variant kVariants[] = {
    {"default", "glibc's defaults"},
    {"tuned", "imaging::TuneMemoryForPictures (mallopt)"},
    {"hugetlb", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1, no mallopt"},
};

// Filled in the measuring process and sent back as one RESULT line of nine fields, which Measure
// parses in this same order.
struct Result {
  int images = 0;
  double megapixels = 0;
  double msA = 0;
  double msB = 0;
  // ru_maxrss of the measuring process, in kilobytes on Linux.
  long peakKb = 0;
  double cpuMs = 0;     // user and system time of the whole process
  double systemMs = 0;  // of which in the kernel (page faults among it)
  // Minor page faults only (ru_minflt).
  long pageFaults = 0;
  // The count of entries in the project's report after both sizes, not a count of images.
  int failures = 0;
};

// A photograph-like 4000 x 3000 picture: smooth gradients with fine noise, so
// that it encodes to a camera-sized JPEG and decodes at a realistic cost.
void GeneratePhotographs(const std::string& folder, int count) {
  std::printf("Generating %d photographs of 4000 x 3000 in %s ...\n", count, folder.c_str());
  // Flushed so the message shows before the long generation, even when stdout is a pipe.
  std::fflush(stdout);
  for (int i = 0; i < count; ++i) {
    const Bitmap picture(FreeImage_Allocate(4000, 3000, 24));
    // Seeded per picture, so each photograph gets different grain.
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(i);
    for (unsigned y = 0; y < 3000; ++y) {
      BYTE* line = FreeImage_GetScanLine(picture.get(), y);
      for (unsigned x = 0; x < 4000; ++x) {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        const unsigned grain = noise & 15;
        // & 255 wraps instead of clamping. Red climbs with x and shifts by 9 per picture; for
        // example, picture 2 at x 2000 gives 127 + 18 + grain.
        line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>((x * 255 / 4000 + grain + i * 9) & 255);
        line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>((y * 255 / 3000 + grain) & 255);
        // Blue changes every 40 columns and every 30 rows, giving flat tiles of 40 x 30 pixels.
        line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(((x / 40 + y / 30) * 4 + grain) & 255);
      }
    }
    char name[32];
    // Names run photo00.jpg to photo19.jpg for the 20 pictures. They are saved at quality 90,
    // above the 75 the conversion writes.
    std::snprintf(name, sizeof name, "photo%02d.jpg", i);
    FreeImage_Save(FIF_JPEG, picture.get(), (folder + name).c_str(), 90);
  }
}

double Megapixels(const std::string& path) {
  // FIF_LOAD_NOPIXELS reads only the header, so counting megapixels decodes no pixels; a file that
  // fails to load adds 0.
  const Bitmap header(FreeImage_Load(FIF_JPEG, path.c_str(), FIF_LOAD_NOPIXELS));
  if (!header) return 0;
  return FreeImage_GetWidth(header.get()) * double(FreeImage_GetHeight(header.get())) / 1e6;
}

// One measurement, in the process of its own variant.
int RunVariant(const std::string& variant, const std::string& folder) {
  // mallopt settings act on this process only, which is why each variant runs in a fresh process.
  // hugetlb is set instead through the environment by Measure before exec.
  if (variant == "tuned") imaging::TuneMemoryForPictures();
  FreeImageLibrary freeImage;
  CProject project;
  // Format index 0, quality 75 and filter index 2 are the settings the summary line printed by
  // Compare calls JPEG 75, bilinear.
  project.settings.formatIndex = 0;
  project.settings.quality = 75;
  project.settings.filterIndex = 2;

  const std::vector<std::string> sources = JpegsIn(folder);
  Result result;
  result.images = static_cast<int>(sources.size());
  // Counted before timing starts, so the header reads stay out of msA and msB.
  for (const std::string& source : sources) result.megapixels += Megapixels(source);

  // The outputs go to a fresh folder that is removed after both sizes, so no run finds the files
  // of another.
  const std::string output = MakeTemporaryFolder("galvora-bench-out");
  // Times one box size over all sources, naming outputs prefix + index (gvra0.jpg, gvrb0.jpg,
  // ...). ProcessImage's outcome is not checked here; failures reach the project's report and so
  // result.failures.
  const auto convertAll = [&](int boxWidth, int boxHeight, const char* prefix) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < sources.size(); ++i) {
      project.ProcessImage(0, false, false, sources[i], boxWidth, boxHeight,
                           output + prefix + std::to_string(i) + ".jpg", "");
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  result.msA = convertAll(160, 120, "gvra");
  result.msB = convertAll(800, 600, "gvrb");
  fs::remove_all(output);

  // RUSAGE_SELF covers this whole measuring process: start-up, header reads and both sizes.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  result.peakKb = usage.ru_maxrss;
  result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  result.systemMs = ms(usage.ru_stime);
  result.pageFaults = usage.ru_minflt;
  result.failures = static_cast<int>(project.report.Entries().size());
  // The one line Measure looks for; it searches for "RESULT ", so any earlier output is skipped.
  std::printf("RESULT %d %.3f %.1f %.1f %ld %.1f %.1f %ld %d\n", result.images, result.megapixels, result.msA,
              result.msB, result.peakKb, result.cpuMs, result.systemMs, result.pageFaults, result.failures);
  return 0;
}

// Starts this program again for one variant and reads its result line.
bool Measure(const Variant& variant, const std::string& folder, Result& result) {
  // The pipe carries the child's stdout back. Reading ends at end of file, which comes only once
  // every write end is closed, hence the parent closes channel[1] below.
  int channel[2];
  if (pipe(channel) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    dup2(channel[1], STDOUT_FILENO);
    close(channel[0]);
    close(channel[1]);
    // Set only in the child, so the tunable reaches the hugetlb variant alone; overwrite flag 1
    // replaces any inherited value.
    if (std::strcmp(variant.name, "hugetlb") == 0) setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
    // /proc/self/exe starts this same program again; its argv then has four entries, which main
    // takes as a measuring run.
    execl("/proc/self/exe", "galvora-bench-convert", "--run", variant.name, folder.c_str(), nullptr);
    _exit(127);
  }
  close(channel[1]);
  std::string text;
  char buffer[512];
  // Reads in pieces of up to 512 bytes until read returns 0 at end of file, or -1.
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const std::size_t at = text.find("RESULT ");
  // The variant counts as measured only when the child exited with 0 and all nine fields were
  // parsed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos &&
         std::sscanf(text.c_str() + at, "RESULT %d %lf %lf %lf %ld %lf %lf %ld %d", &result.images,
                     &result.megapixels, &result.msA, &result.msB, &result.peakKb, &result.cpuMs, &result.systemMs,
                     &result.pageFaults, &result.failures) == 9;
}

// The per-image columns divide by r.images, which Compare has already checked is not zero.
void PrintRow(const char* name, const Result& r) {
  const double total = r.msA + r.msB;
  // pageFaults / images is integer division, so the faults column is truncated.
  std::printf("%-9s %9.1f %7.2f %8.1f %8.1f %9.1f %8.1f %8ld %8.1f %s\n", name, total / r.images,
              total / r.megapixels, r.msA / r.images, r.msB / r.images, r.cpuMs / r.images,
              r.systemMs / r.images, r.pageFaults / r.images, r.peakKb / 1024.0,
              r.failures ? "(failures reported!)" : "");
}

// Each round runs all the variants in turn, so a slow spell of a shared machine falls on all of
// them. For each variant, the round with the least msA + msB is kept whole.
int Compare(const std::string& folder, int rounds) {
  std::map<std::string, Result> best;
  for (int round = 1; round <= rounds; ++round) {
    for (const Variant& variant : kVariants) {
      Result result;
      if (!Measure(variant, folder, result)) {
        std::fprintf(stderr, "variant %s failed\n", variant.name);
        return 1;
      }
      // With no images, every division in PrintRow would be by zero.
      if (result.images == 0) {
        std::fprintf(stderr, "no JPEG files in %s\n", folder.c_str());
        return 1;
      }
      std::printf("round %d %-9s A %8.1f ms  B %8.1f ms  cpu %8.1f ms  peak %7.1f MB\n", round, variant.name,
                  result.msA, result.msB, result.cpuMs, result.peakKb / 1024.0);
      std::fflush(stdout);
      auto found = best.find(variant.name);
      // Strictly less keeps the earlier round on a tie.
      if (found == best.end() || result.msA + result.msB < found->second.msA + found->second.msB) {
        best[variant.name] = result;
      }
    }
  }
  // best is not empty here: rounds is at least 1, and each variant either was measured or made the
  // function return. All variants read the same folder, so any entry gives the image count.
  const Result& any = best.begin()->second;
  std::printf("\n%d source images, %.1f megapixels in all; A 160 x 120 and B 800 x 600, JPEG 75, bilinear\n",
              any.images, any.megapixels);
  std::printf("best of %d rounds by wall time; per source image and megapixel, both sizes together\n", rounds);
  std::printf("(cpu: user + system time, less disturbed by other load; faults: minor page faults)\n\n");
  std::printf("%-9s %9s %7s %8s %8s %9s %8s %8s %8s\n", "variant", "ms/image", "ms/MP", "A ms", "B ms",
              "cpu ms", "sys ms", "faults", "peak MB");
  // operator[] finds every variant, since each was measured in every round.
  for (const Variant& variant : kVariants) PrintRow(variant.name, best[variant.name]);
  std::printf("\n");
  for (const Variant& variant : kVariants) std::printf("%-9s %s\n", variant.name, variant.description);
  return 0;
}

constexpr const char* kHelp =
    "Usage: galvora-bench-convert [FOLDER] [--rounds N]\n"
    "Times the conversion of the JPEGs in FOLDER (else 20 generated 12-megapixel\n"
    "photographs) to 160 x 120 and 800 x 600 with each memory variant, each in a\n"
    "fresh process, alternating for N rounds (2); the best round counts.\n";

}  // namespace

int main(int argc, char** argv) {
  // The measuring run is recognised before options are read, because ReadBenchCommandLine would
  // refuse --run as an unknown option.
  if (argc == 4 && std::strcmp(argv[1], "--run") == 0) return RunVariant(argv[2], argv[3]);

  const BenchCommandLine line = ReadBenchCommandLine(argc, argv, {"--rounds"}, kHelp);
  std::string folder = line.argument;
  const int rounds = line.Number("--rounds", 1, 2);
  // Generated pictures go into a temporary folder that is removed after the comparison; a FOLDER
  // given on the command line is left as it is.
  const bool generated = folder.empty();
  if (generated) {
    // Held only for generation; each measuring process opens its own in RunVariant.
    FreeImageLibrary freeImage;
    folder = MakeTemporaryFolder("galvora-bench-photos");
    GeneratePhotographs(folder, 20);
  }
  const int status = Compare(folder, rounds);
  if (generated) fs::remove_all(folder);
  return status;
}
