// galvora-bench-peer: galvora-cli against vipsthumbnail on the same photographs,
// sizes 160 x 120 and 800 x 600 at JPEG quality 75, in one paired run: once with
// both on every core, once with both on one thread. Prints the time ratios, the
// peak memory of the largest process, and the luma PSNR of both 800 x 600
// outputs against a Lanczos reference made from the full decode: for each of
// galvora's four filters, and for a mixed corpus of the same photographs as
// JPEG, HEIC, AVIF, WebP, PNG and Display P3 JPEG (whose reference is the sRGB
// photograph it was converted from, so that a program ignoring its profile loses).
//
//   galvora-bench-peer [FOLDER] [--rounds N] [--mixed N]
//
// Without FOLDER, 20 photograph-like pictures of 12 megapixels are generated.
// vipsthumbnail comes from Debian's libvips-tools, installed here when missing.
// Each pairing alternates the two programs for N rounds (default 2) and keeps
// the best time of each: the machines are shared and noisy.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_options.h"
#include "bench/mixed_corpus.h"
#include "imaging/bitmap.h"

namespace {

namespace fs = std::filesystem;

// Photograph-like 4000 x 3000 pictures: soft light, edges of objects, and fine
// texture at several scales, so that the resampling has real detail to keep.
void GeneratePhotographs(const std::string& folder, int count) {
  std::printf("Generating %d photographs of 4000 x 3000 in %s ...\n", count, folder.c_str());
  std::fflush(stdout);
  for (int i = 0; i < count; ++i) {
    const Bitmap picture(FreeImage_Allocate(4000, 3000, 24));
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(i) * 7919u;
    for (unsigned y = 0; y < 3000; ++y) {
      BYTE* line = FreeImage_GetScanLine(picture.get(), y);
      for (unsigned x = 0; x < 4000; ++x) {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        const double light = 0.5 + 0.5 * std::sin((x + 300.0 * i) / 900.0) * std::cos(y / 700.0);
        const double texture = 18 * std::sin(x * 0.37 + y * 0.11) * std::sin(y * 0.29 - x * 0.05) +
                               10 * std::sin((x * x + y * y) * 0.00003 * (1 + i % 3));
        const bool object = ((x / 250 + y / 190 + i) % 5) == 0;
        const double grain = static_cast<double>(noise & 31) - 16;
        const double base = 60 + 150 * light + texture + grain;
        line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(std::clamp(base + (object ? 50 : 0), 0.0, 255.0));
        line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(std::clamp(base * 0.9 + texture, 0.0, 255.0));
        line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(std::clamp(base * 0.7 - (object ? 40 : 0), 0.0, 255.0));
      }
    }
    char name[32];
    std::snprintf(name, sizeof name, "photo%02d.jpg", i);
    FreeImage_Save(FIF_JPEG, picture.get(), (folder + name).c_str(), 90);
  }
}

struct Timing {
  double seconds = 0;
  long peakKb = 0;  // the largest single process
};

// Runs `command` through the shell in a child of its own, so that the peak
// memory covers exactly its processes.
Timing Measure(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int status = std::system(command.c_str());
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::FILE* out = std::fopen("/proc/self/fd/3", "w");
    if (out) std::fprintf(out, "%ld\n", usage.ru_maxrss), std::fclose(out);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Timing timing;
  timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WEXITSTATUS(status) > 1) std::fprintf(stderr, "warning: exit status %d of: %s\n", WEXITSTATUS(status), command.c_str());
  return timing;
}

// The peak of `command`, read from the report file the measuring child writes.
Timing MeasureWithPeak(const std::string& command, const std::string& scratch) {
  const std::string report = scratch + "peak.txt";
  std::FILE* file = std::fopen(report.c_str(), "w");
  if (!file) std::exit(1);
  const int saved = dup(3);
  dup2(fileno(file), 3);
  Timing timing = Measure(command);
  if (saved >= 0) dup2(saved, 3), close(saved);
  else close(3);
  std::fclose(file);
  if (std::FILE* in = std::fopen(report.c_str(), "r")) {
    if (std::fscanf(in, "%ld", &timing.peakKb) != 1) timing.peakKb = 0;
    std::fclose(in);
  }
  return timing;
}

std::string GalvoraCommand(const std::string& cli, const std::string& input, const std::string& output, int jobs,
                           const std::string& filter = "bilinear") {
  return Quote(cli) + " --type 3001 --quiet --project-folder " + Quote(output) + " --name run --size-a 160x120" +
         " --size-b 800x600 --size-c none --quality 75 --resample " + filter + " --jobs " + std::to_string(jobs) +
         " " + Quote(input) + " > /dev/null";
}

// vipsthumbnail on `processes` processes at once, each with one thread when
// `threads` is 1, the files shared out among them; each process makes both sizes.
std::string VipsCommand(const std::vector<std::string>& files, const std::string& output, int processes,
                        int threads) {
  std::string command = "export VIPS_CONCURRENCY=" + std::to_string(threads) + "; ";
  for (int p = 0; p < processes; ++p) {
    std::string list;
    for (std::size_t i = static_cast<std::size_t>(p); i < files.size(); i += static_cast<std::size_t>(processes)) {
      list += " " + Quote(files[i]);
    }
    if (list.empty()) continue;
    // Its warnings (a HEIF's colour description it ignores) would bury the table.
    command += "( vipsthumbnail -s 160x120 -o " + Quote(output + "%s_a.jpg[Q=75]") + list +
               " && vipsthumbnail -s 800x600 -o " + Quote(output + "%s_b.jpg[Q=75]") + list + " ) 2> /dev/null & ";
  }
  return command + "wait";
}

Bitmap Load(const std::string& path) {
  return Bitmap(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
}

// The full decode of `source` resampled with Lanczos to width x height; kept,
// as every program and filter is measured against the same references.
FIBITMAP* Reference(const std::string& source, unsigned width, unsigned height) {
  static std::map<std::string, Bitmap> references;
  const std::string key = source + "@" + std::to_string(width) + "x" + std::to_string(height);
  if (const auto found = references.find(key); found != references.end()) return found->second.get();
  const Bitmap full = Load(source);
  if (!full) return nullptr;
  const Bitmap full24(FreeImage_ConvertTo24Bits(full.get()));
  Bitmap reference(FreeImage_Rescale(full24.get(), static_cast<int>(width), static_cast<int>(height), FILTER_LANCZOS3));
  return references.emplace(key, std::move(reference)).first->second.get();
}

// Luma PSNR of `picture` against the full decode of `source` resampled with
// Lanczos to the same size; negative when either is missing.
double LumaPsnr(const std::string& source, const std::string& picture) {
  const Bitmap out = Load(picture);
  if (!out) return -1;
  const Bitmap output(FreeImage_ConvertTo24Bits(out.get()));
  const unsigned width = FreeImage_GetWidth(output.get());
  const unsigned height = FreeImage_GetHeight(output.get());
  FIBITMAP* const reference = Reference(source, width, height);
  if (!reference) return -1;
  double squares = 0;
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* a = FreeImage_GetScanLine(output.get(), y);
    const BYTE* b = FreeImage_GetScanLine(reference, y);
    for (unsigned x = 0; x < width; ++x) {
      const auto luma = [x](const BYTE* line) {
        return 0.299 * line[x * 3 + FI_RGBA_RED] + 0.587 * line[x * 3 + FI_RGBA_GREEN] + 0.114 * line[x * 3 + FI_RGBA_BLUE];
      };
      const double difference = luma(a) - luma(b);
      squares += difference * difference;
    }
  }
  const double mse = squares / (double(width) * height);
  return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}

// The mean luma PSNR of the 800 x 600 pictures of galvora's `galvoraOut` and
// vipsthumbnail's `vipsOut` made from `files` (whose references are `sources`).
std::pair<double, double> MeanPsnr(const std::vector<std::string>& files, const std::vector<std::string>& sources,
                                   const std::string& galvoraOut, const std::string& vipsOut) {
  double galvoraPsnr = 0, vipsPsnr = 0;
  int measured = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "gvrb%05zu.jpg", i);
    const std::string stem = fs::path(files[i]).stem().string();
    const double g = LumaPsnr(sources[i], galvoraOut + "run/images/" + name);
    const double v = LumaPsnr(sources[i], vipsOut + stem + "_b.jpg");
    if (g < 0 || v < 0) continue;
    galvoraPsnr += g, vipsPsnr += v, ++measured;
  }
  if (measured == 0) return {-1, -1};
  return {galvoraPsnr / measured, vipsPsnr / measured};
}

struct PairedRun {
  Timing galvora, vips;
  std::string galvoraOut, vipsOut;
};

// Both programs on `folder` (`files` in it), best of `rounds`.
PairedRun RunPair(const std::string& cli, const std::string& folder, const std::vector<std::string>& files,
                  const std::string& scratch, int galvoraJobs, int vipsProcesses, int rounds,
                  const std::string& filter = "bilinear") {
  PairedRun run{{1e9, 0}, {1e9, 0}, scratch + "galvora/", scratch + "vips/"};
  for (int round = 0; round < rounds; ++round) {
    fs::remove_all(run.galvoraOut), fs::remove_all(run.vipsOut);
    fs::create_directories(run.galvoraOut), fs::create_directories(run.vipsOut);
    const Timing g = MeasureWithPeak(GalvoraCommand(cli, folder, run.galvoraOut, galvoraJobs, filter), scratch);
    const Timing v = MeasureWithPeak(VipsCommand(files, run.vipsOut, vipsProcesses, 1), scratch);
    if (g.seconds < run.galvora.seconds) run.galvora = g;
    if (v.seconds < run.vips.seconds) run.vips = v;
  }
  return run;
}

constexpr const char* kHelp =
    "Usage: galvora-bench-peer [FOLDER] [--rounds N] [--mixed N]\n"
    "galvora-cli against vipsthumbnail on the JPEGs in FOLDER (else 20 generated\n"
    "12-megapixel pictures), 160 x 120 and 800 x 600 at quality 75, on every core and\n"
    "on one thread, N rounds each (2): time ratios, peak memory and luma PSNR against\n"
    "a Lanczos reference, for each filter; then N of the pictures (4; 0: none) as JPEG,\n"
    "HEIC, AVIF, WebP, PNG and Display P3 JPEG, on every core.\n";

}  // namespace

int main(int argc, char** argv) {
  const BenchCommandLine line = ReadBenchCommandLine(argc, argv, {"--rounds", "--mixed"}, kHelp);
  std::string folder = line.argument;
  const int rounds = line.Number("--rounds", 1, 2);
  const int mixed = line.Number("--mixed", 0, 4);
  if (std::system("command -v vipsthumbnail > /dev/null") != 0) {
    std::printf("Installing libvips-tools for vipsthumbnail ...\n");
    if (std::system("apt-get install -y libvips-tools > /dev/null") != 0) {
      std::fprintf(stderr, "vipsthumbnail is missing and could not be installed\n");
      return 1;
    }
  }
  FreeImageLibrary freeImage;
  const std::string scratch = MakeTemporaryFolder("galvora-bench-peer");
  if (folder.empty()) {
    folder = scratch + "photos/";
    fs::create_directories(folder);
    GeneratePhotographs(folder, 20);
  }
  const std::vector<std::string> files = JpegsIn(folder);
  if (files.empty()) {
    std::fprintf(stderr, "no JPEG files in %s\n", folder.c_str());
    return 1;
  }
  const std::string cli = fs::path(fs::canonical("/proc/self/exe")).parent_path() / "galvora-cli";
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::printf("%zu photographs from %s; %d cores; best of %d rounds\n\n", files.size(), folder.c_str(), cores, rounds);

  struct Pairing {
    const char* name;
    int galvoraJobs, vipsProcesses, vipsThreads;
  };
  const Pairing pairings[] = {{"all cores", cores, cores, 1}, {"one thread", 1, 1, 1}};
  std::printf("%-11s %12s %12s %8s %14s %14s\n", "pairing", "galvora s", "vips s", "ratio", "galvora peak", "vips peak");
  PairedRun last;
  for (const Pairing& pairing : pairings) {
    last = RunPair(cli, folder, files, scratch, pairing.galvoraJobs, pairing.vipsProcesses, rounds);
    std::printf("%-11s %12.2f %12.2f %8.2f %11ld MB %11ld MB\n", pairing.name, last.galvora.seconds,
                last.vips.seconds, last.galvora.seconds / last.vips.seconds, last.galvora.peakKb / 1024,
                last.vips.peakKb / 1024);
    std::fflush(stdout);
  }

  // Each filter on every core, against vipsthumbnail's one result.
  std::printf("\nluma PSNR at 800 x 600 against Lanczos of the full decode (%zu pictures), every core:\n", files.size());
  std::printf("%-9s %11s %11s %9s %11s %8s\n", "filter", "galvora dB", "vips dB", "dB diff", "galvora s", "ratio");
  for (const char* filter : {"box", "bicubic", "bilinear", "bspline"}) {
    const PairedRun run = RunPair(cli, folder, files, scratch, cores, cores, rounds, filter);
    const auto [g, v] = MeanPsnr(files, files, run.galvoraOut, run.vipsOut);
    std::printf("%-9s %11.2f %11.2f %+9.2f %11.2f %8.2f\n", filter, g, v, g - v, run.galvora.seconds,
                run.galvora.seconds / run.vips.seconds);
    std::fflush(stdout);
  }

  if (mixed > 0) {
    std::printf("\nmixed corpus, %d pictures per format, every core, default filter (bilinear):\n", mixed);
    const std::vector<CorpusFormat> corpus = MakeMixedCorpus(files, mixed, scratch);
    std::printf("%-9s %10s %8s %8s %13s %11s %11s %11s\n", "format", "galvora s", "vips s", "ratio", "galvora peak",
                "vips peak", "galvora dB", "vips dB");
    for (const CorpusFormat& format : corpus) {
      const PairedRun run = RunPair(cli, format.folder, format.files, scratch, cores, cores, rounds);
      const std::vector<std::string> sources(files.begin(), files.begin() + static_cast<long>(format.files.size()));
      const auto [g, v] = MeanPsnr(format.files, sources, run.galvoraOut, run.vipsOut);
      std::printf("%-9s %10.2f %8.2f %8.2f %10ld MB %8ld MB %11.2f %11.2f\n", format.name.c_str(),
                  run.galvora.seconds, run.vips.seconds, run.galvora.seconds / run.vips.seconds,
                  run.galvora.peakKb / 1024, run.vips.peakKb / 1024, g, v);
      std::fflush(stdout);
    }
  }
  fs::remove_all(scratch);
  return 0;
}
