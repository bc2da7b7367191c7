// galvora-bench-incremental: how much of a full build galvora-cli repeats when
// little has changed. A web album (type 1001, sizes A and B) of COUNT pictures
// is built once (T0), then again after each small change; every time is given
// as a ratio to T0, with the pictures made, the peak memory and the size of
// the build manifest. Last, the manifest's check of many unchanged sources is
// timed without any pixels, through the core's OutputWriter alone.
//
//   galvora-bench-incremental [FOLDER] [--count N] [--sources N]
//
// Without FOLDER, N (default 1000) photograph-like JPEGs of 3 to 12 megapixels
// are generated in a scratch folder. Not a timed test: the machines are shared
// and noisy, so the figures are only compared within one run.
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_options.h"
#include "bench/bench_pictures.h"
#include "bench/bench_process.h"
#include "imaging/bitmap.h"
#include "model/output_marker.h"
#include "model/output_writer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Clock = BenchClock;


// --- Photographs -------------------------------------------------------------

struct PhotoSize {
  unsigned width = 0, height = 0;
};

// Sizes spread evenly over 3 to 12 megapixels for any count (golden-ratio
// steps), in landscape, portrait and wide shapes.
PhotoSize SizeOf(int index) {
  // The shape is chosen by index % 4, so the four shapes repeat every four indices.
  static constexpr unsigned kAspects[][2] = {{4, 3}, {3, 2}, {3, 4}, {16, 9}};
  // Index 0 gives fraction 0: 3 MP at 4:3, width sqrt(4e6) = 2000 and height 1500. Index 1 gives
  // 0.618: 8.56 MP at 3:2, width about 3583 and height 2388.
  const double fraction = std::fmod(index * 0.6180339887498949, 1.0);
  const double pixels = (3 + 9 * fraction) * 1e6;
  const auto& aspect = kAspects[index % 4];
  const double width = std::sqrt(pixels * aspect[0] / aspect[1]);
  // Both sides are truncated, so the area falls a little short of the target.
  return {static_cast<unsigned>(width), static_cast<unsigned>(width * aspect[1] / aspect[0])};
}


// `count` pictures `stem`00000.jpg ... into `folder`, on every core; the
// first seed is `firstSeed`, so that pictures of different calls differ.
void GeneratePhotographs(const std::string& folder, const std::string& stem, int count, int firstSeed) {
  // Made here, so a caller may name a folder that does not exist yet.
  fs::create_directories(folder);
  std::printf("Generating %d photograph-like pictures of 3 to 12 megapixels in %s ...\n", count, folder.c_str());
  std::fflush(stdout);
  const auto start = Clock::now();
  // next hands out indices and done counts finished pictures for the progress lines.
  std::atomic<int> next{0}, done{0};
  std::mutex printing;
  // About one progress line per tenth; step is at least 1, so a count below 10 never takes % 0.
  const int step = std::max(1, count / 10);
  const auto work = [&] {
    // Each next++ is atomic, so every index goes to exactly one thread; a thread stops once its
    // index reaches count.
    for (int i = next++; i < count; i = next++) {
      // The seed sets both size and painting, so calls with firstSeed 1000000 and 2000000 get
      // pictures unlike those of a main set of up to 1000000.
      const int seed = firstSeed + i;
      const PhotoSize size = SizeOf(seed);
      const Bitmap picture(FreeImage_Allocate(static_cast<int>(size.width), static_cast<int>(size.height), 24));
      PaintPhotograph(picture.get(), static_cast<unsigned>(seed));
      char name[64];
      // The name carries the index i, not the seed: photo00000.jpg, later00000.jpg and so on.
      std::snprintf(name, sizeof name, "%s%05d.jpg", stem.c_str(), i);
      if (!FreeImage_Save(FIF_JPEG, picture.get(), (folder + name).c_str(), 90)) {
        std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name);
        // std::exit ends the whole program at once, other threads included.
        std::exit(1);
      }
      const int finished = ++done;
      if (finished % step == 0 || finished == count) {
        // The lock is taken only around printing, so the lines of two threads do not interleave.
        std::lock_guard lock(printing);
        std::printf("  %d/%d pictures, %.0f s\n", finished, count, SecondsSince(start));
        std::fflush(stdout);
      }
    }
  };
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0; there is then one thread.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < cores; ++t) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();
}

// --- galvora-cli -------------------------------------------------------------

struct CliRun {
  double seconds = 0;
  long peakKb = 0;  // the largest process: galvora-cli or one of its workers
  int status = -1;
  std::string out, err;

  // One progress line per picture converted, whichever of its sizes were made.
  int Made() const {
    // Reads stderr, where the progress lines arrive; each line starting "size A" adds one.
    int made = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) made += line.starts_with("size A");
    return made;
  }
  // The count line of a --dry-run: "12 new, 3 changed, 985 unchanged, 2 removed in out/site/".
  std::string Summary() const {
    std::istringstream lines(out);
    std::string summary;
    // Keeps the last line that has both markers; if none has them, the result is empty.
    for (std::string line; std::getline(lines, line);) {
      if (line.find(" unchanged, ") != std::string::npos && line.find(" removed in ") != std::string::npos)
        summary = line;
    }
    return summary;
  }
  // The size A pictures a --dry-run would make.
  int SizeAToMake() const {
    int count = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      // A planned output counts when its line starts "new " or "changed " and names a gvra file;
      // unchanged and removed lines never count.
      if ((line.starts_with("new ") || line.starts_with("changed ")) && line.find("/gvra") != std::string::npos)
        ++count;
    }
    return count;
  }
};

// The peak the kernel reports for a child is at least the memory of the
// process it was forked from: this one, which painted pictures. So each
// galvora-cli is started by a fresh copy of this program, small, which
// reports the time and peak of galvora-cli and its workers (RunMeasured).
constexpr const char* kMeasureVariable = "GALVORA_BENCH_INCREMENTAL_REPORT";

// In the fresh copy: runs `command`, writes "seconds peakKb" to `report`, and
// ends with its status.
int RunMeasured(const char* report, char** command) {
  // Unset first, so galvora-cli and anything it starts run normally, not as another measuring
  // copy.
  unsetenv(kMeasureVariable);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // command[0] is galvora-cli's path: Run put it second in argv, and main passes argv + 1.
    execv(command[0], command);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 returns this child's resource use along with its status. On a failed fork or wait, no
  // report is written, and Run then marks the run as failed.
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 127;
  std::FILE* file = std::fopen(report, "w");
  if (!file) return 127;
  // Written before this process ends, so the report exists by the time RunChild's waitpid returns
  // in the parent.
  std::fprintf(file, "%.6f %ld\n", SecondsSince(start), usage.ru_maxrss);
  std::fclose(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Cli {
 public:
  Cli(std::string program, std::string scratch) : program_(std::move(program)), scratch_(std::move(scratch)) {}

  // Runs galvora-cli with `arguments`, its output into files (so that its
  // progress comes as plain lines).
  CliRun Run(const std::vector<std::string>& arguments) const {
    // The old report is removed first, so a run that leaves none counts as failed instead of
    // giving the previous run's figures.
    const std::string reportPath = scratch_ + "cli-measured.txt";
    std::remove(reportPath.c_str());
    // argv is this program's name, galvora-cli's path, then the arguments; the copy started by
    // execv sees the variable and runs argv + 1.
    std::vector<std::string> words{"galvora-bench-incremental", program_};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // execv needs char*, and words outlives the call.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The lambda runs in the forked child, so the variable is set there only and this process goes
    // on as the benchmark.
    const ChildRun child = RunChild(scratch_, [&] {
      setenv(kMeasureVariable, reportPath.c_str(), 1);
      execv("/proc/self/exe", argv.data());
    });
    CliRun run;
    run.status = child.status;
    run.out = child.out;
    run.err = child.err;
    std::FILE* report = std::fopen(reportPath.c_str(), "r");
    // A missing or unreadable report turns any status into 127.
    if (!report || std::fscanf(report, "%lf %ld", &run.seconds, &run.peakKb) != 2) run.status = 127;
    if (report) std::fclose(report);
    return run;
  }

  // As Run, but a failed call ends the benchmark: its figures would mean nothing.
  CliRun MustRun(const std::vector<std::string>& arguments, const char* what) const {
    CliRun run = Run(arguments);
    if (run.status != 0) {
      std::fprintf(stderr, "%s: galvora-cli ended with status %d\n%s%s", what, run.status, run.out.c_str(),
                   run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0).c_str());
      std::exit(1);
    }
    return run;
  }

 private:
  std::string program_, scratch_;
};

// --- The saved project -------------------------------------------------------

Json ReadProject(const std::string& path) { return Json::parse(ReadText(path)); }

void WriteProject(const std::string& path, const Json& project) {
  // dump(1, '\t') indents with one tab per level, and trunc replaces the whole file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << project.dump(1, '\t');
}

// The picture imported last becomes the first one: every other moves one place on.
void MoveLastPictureToFront(const std::string& path) {
  // Reads, edits and writes back the whole project; for example, items a, b, c become c, a, b.
  Json project = ReadProject(path);
  Json& items = project["items"];
  Json moved = items.back();
  items.erase(items.size() - 1);
  items.insert(items.begin(), std::move(moved));
  WriteProject(path, project);
}

void SetCaption(const std::string& path, std::size_t index, const std::string& caption) {
  Json project = ReadProject(path);
  // at() throws for an index past the end of the items.
  project["items"].at(index)["caption"] = caption;
  WriteProject(path, project);
}

// A size B box unlike the project's own.
std::string OtherSizeB(const std::string& path) {
  const Json project = ReadProject(path);
  // A missing widthB reads as 0 and so gives 800x600; 800 gives 1024x768.
  return project["imageSettings"].value("widthB", 0) == 800 ? "1024x768" : "800x600";
}

// --- The output folder -------------------------------------------------------

std::int64_t ManifestBytes(const std::string& site) {
  std::int64_t bytes = 0;
  // The manifest and its "-wal" companion. The error_code form lets a missing file add nothing
  // instead of throwing.
  for (const char* suffix : {"", "-wal"}) {
    std::error_code error;
    const auto size = fs::file_size(site + std::string(kBuildManifest) + suffix, error);
    if (!error) bytes += static_cast<std::int64_t>(size);
  }
  return bytes;
}

// The size A pictures by name, with their inode and modification time: a kept
// picture keeps both.
std::map<std::string, std::pair<ino_t, std::int64_t>> SizeAFiles(const std::string& images) {
  std::map<std::string, std::pair<ino_t, std::int64_t>> files;
  for (const auto& entry : fs::directory_iterator(images)) {
    const std::string name = entry.path().filename().string();
    struct stat facts {};
    // Only names starting "gvra" are kept; a file that stat cannot read is skipped.
    if (!name.starts_with("gvra") || stat(entry.path().c_str(), &facts) != 0) continue;
    // The modification time in nanoseconds: seconds * 1e9 + nanoseconds.
    files[name] = {facts.st_ino, facts.st_mtim.tv_sec * 1000000000LL + facts.st_mtim.tv_nsec};
  }
  return files;
}

int Touched(const std::map<std::string, std::pair<ino_t, std::int64_t>>& before,
            const std::map<std::string, std::pair<ino_t, std::int64_t>>& after) {
  int touched = 0;
  for (const auto& [name, facts] : after) {
    const auto found = before.find(name);
    // A file counts when it is new or when its inode or time differs; files that disappeared are
    // not counted.
    touched += found == before.end() || found->second != facts;
  }
  return touched;
}

// --- The steps ---------------------------------------------------------------

struct Step {
  explicit Step(std::string name) : label(std::move(name)) {}
  std::string label;
  CliRun plan, run;
  int newPictures = 0;  // whose own conversion the ratio may contain
  std::int64_t manifestBytes = 0;
  std::string goal;
  // Whether the step's goal was reached; printed only when goal is not empty.
  bool met = false;
};

void PrintSteps(const std::vector<Step>& steps, double t0, int count) {
  std::printf("\n%-30s %8s %9s %5s %9s %9s %7s %10s  %s\n", "step", "wall s", "ratio", "made", "new share",
              "ratio-new", "peak MB", "manifest B", "goal");
  for (const Step& step : steps) {
    // For example, 3 s against a T0 of 300 s shows as 1.00%.
    const double ratio = step.run.seconds / t0;
    char share[32] = "-", net[32] = "-";
    // "new share" is the new pictures' part of T0 at T0/count each, and "ratio-new" subtracts it:
    // 10 of 1000 is 1.00%, so a 2.50% step shows 1.50%.
    if (step.newPictures > 0) {
      const double part = static_cast<double>(step.newPictures) / count;
      std::snprintf(share, sizeof share, "%.2f%%", 100 * part);
      std::snprintf(net, sizeof net, "%.2f%%", 100 * (ratio - part));
    }
    // peakKb / 1024 is integer division, so peak MB is rounded down.
    std::printf("%-30s %8.2f %8.2f%% %5d %9s %9s %7ld %10lld  %s%s\n", step.label.c_str(), step.run.seconds,
                100 * ratio, step.run.Made(), share, net, step.run.peakKb / 1024,
                static_cast<long long>(step.manifestBytes), step.goal.c_str(),
                step.goal.empty() ? "" : step.met ? ": met" : ": MISSED");
  }
  std::printf("\nPlans (--dry-run before each step, not in its time):\n");
  for (const Step& step : steps) {
    // The full build has no plan, so its empty output skips it here.
    if (step.plan.out.empty()) continue;
    std::printf("  %-30s %s (dry-run %.2f s, peak %ld MB)\n", step.label.c_str(), step.plan.Summary().c_str(),
                step.plan.seconds, step.plan.peakKb / 1024);
  }
}

struct Folders {
  std::string scratch, photos, later, first, project, out, site;
};

// The steps run in order on one saved project and one output folder, so each change builds on the
// state the previous step left.
void RunSteps(const Cli& cli, const Folders& folders, int count) {
  const std::string& p = folders.project;
  std::vector<Step> steps;

  std::printf("\nFull build of %d pictures (type 1001) ...\n", count);
  std::fflush(stdout);
  Step full("full build (T0)");
  // The first build also saves the project p that every later step loads with --project.
  full.run = cli.MustRun({"--type", "1001", "--project-folder", folders.out, "--name", "site", "--filter", "1",
                          "--save-project", p, folders.photos},
                         "full build");
  full.manifestBytes = ManifestBytes(folders.site);
  const double t0 = full.run.seconds;
  // A shortfall only warns, and the table is printed all the same.
  if (full.run.Made() != count)
    std::printf("warning: the full build made %d pictures of %d\n", full.run.Made(), count);
  steps.push_back(full);

  // finish puts "--project p" first and reads the manifest size after the run.
  const auto finish = [&](Step& step, std::vector<std::string> arguments) {
    std::printf("%s ...\n", step.label.c_str());
    std::fflush(stdout);
    arguments.insert(arguments.begin(), {"--project", p});
    step.run = cli.MustRun(arguments, step.label.c_str());
    step.manifestBytes = ManifestBytes(folders.site);
  };
  // A plan is a dry-run taken before the step is built; its time is not in the step's.
  const auto plan = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--project", p});
    arguments.push_back("--dry-run");
    return cli.MustRun(arguments, "dry-run");
  };

  Step same("(a) nothing changed");
  same.plan = plan({});
  finish(same, {});
  same.goal = "ratio <= 2%";
  // For example, a T0 of 300 s allows up to 6 s.
  same.met = same.run.seconds / t0 <= 0.02;
  steps.push_back(same);

  // Imported into the saved project by a dry-run, as the window's import would add them.
  Step later("(b) ten added at the end");
  // The dry-run with --save-project imports the ten later pictures into p without making them;
  // finish then builds them.
  later.plan = plan({"--save-project", p, folders.later});
  later.newPictures = 10;
  finish(later, {});
  later.goal = "ratio-new <= 3%";
  // For example, with count 1000 and a T0 of 300 s, a 12 s step gives 0.04 - 0.01 = 0.03, which is
  // met.
  later.met = later.run.seconds / t0 - 10.0 / count <= 0.03;
  steps.push_back(later);

  Step first("(c) one inserted at the start");
  // This plan's result is not kept: it only imports the one picture, which the next line moves
  // from last to first.
  plan({"--save-project", p, folders.first});
  MoveLastPictureToFront(p);
  first.plan = plan({});
  first.newPictures = 1;
  finish(first, {});
  first.goal = "ratio-new <= 3%";
  first.met = first.run.seconds / t0 - 1.0 / count <= 0.03;
  steps.push_back(first);

  Step caption("(d) one caption changed");
  // The middle item, for example index 500 of 1000.
  SetCaption(p, static_cast<std::size_t>(count / 2), "Changed by galvora-bench-incremental");
  caption.plan = plan({});
  finish(caption, {});
  caption.goal = "no picture made";
  caption.met = caption.run.Made() == 0;
  steps.push_back(caption);

  const std::string box = OtherSizeB(p);
  Step sizeB("(e) size B box now " + box);
  sizeB.plan = plan({"--size-b", box});
  // A snapshot before the build, compared after it, catches any size A file rewritten, whatever
  // the plan said.
  const auto before = SizeAFiles(folders.site + "images/");
  finish(sizeB, {"--size-b", box});
  const int touched = Touched(before, SizeAFiles(folders.site + "images/"));
  sizeB.goal = "no size A made";
  // Met only when both the plan and the files on disk show no size A work.
  sizeB.met = sizeB.plan.SizeAToMake() == 0 && touched == 0;
  steps.push_back(sizeB);

  PrintSteps(steps, t0, count);
  std::printf("\n(e) size A pictures the dry-run would make: %d; size A files touched by the run: %d of %zu\n",
              sizeB.plan.SizeAToMake(), touched, before.size());
  std::printf("    The JPEG quality is one setting shared by all sizes: size B's quality alone cannot be\n"
              "    changed, so size B's box is changed instead.\n");
  std::printf("\"made\" counts the pictures converted (one progress line each, whichever sizes were made);\n"
              "\"new share\" is the new pictures' own conversion estimated as T0/%d each; peak MB is the\n"
              "largest process (galvora-cli or a worker).\n",
              count);
}

// --- The manifest's check without pixels -------------------------------------

struct Memory {
  long rssKb = 0, peakKb = 0;  // VmRSS, VmHWM
};

Memory ReadMemory() {
  Memory memory;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // Values in /proc/self/status are in kB; atol skips the spaces after the colon and stops at "
    // kB".
    if (line.starts_with("VmRSS:")) memory.rssKb = std::atol(line.c_str() + 6);
    if (line.starts_with("VmHWM:")) memory.peakKb = std::atol(line.c_str() + 6);
  }
  return memory;
}

// Sets VmHWM back to the present VmRSS (Linux 4.0 and later).
bool ResetPeakMemory() {
  // Where the kernel refuses the write, the stream fails, and the caller prints the whole
  // process's peak instead.
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

// Spreads the sources over folders of 1000, so no single folder holds them all.
constexpr int kFilesPerFolder = 1000;

std::string SubFolder(int index) {
  char name[16];
  // For example, index 12345 gives "d0012/".
  std::snprintf(name, sizeof name, "d%04d/", index / kFilesPerFolder);
  return name;
}

std::string SourcePath(const std::string& root, int index) {
  // For example, index 12345 gives root + "sources/d0012/s12345.jpg", and OutputPath gives out +
  // "images/d0012/gvra12345.jpg".
  return root + "sources/" + SubFolder(index) + "s" + std::to_string(index) + ".jpg";
}

std::string OutputPath(const std::string& out, int index) {
  return out + "images/" + SubFolder(index) + "gvra" + std::to_string(index) + ".jpg";
}

void WriteSmallFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // The stream's state after writing reflects a failed open or a failed write so far.
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void CheckUnchangedSources(const std::string& root, int count) {
  // The same value goes to RecordMadePicture and to DecidePicture, so the recipes match.
  constexpr std::uint64_t kRecipe = 0x5eed5eed5eedULL;
  const std::string out = root + "out/";
  std::printf("\nThe manifest's check of %d unchanged sources (no pixels, OutputWriter alone):\n", count);
  std::fflush(stdout);
  auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    // Each pair of folders is made at the first index of its thousand, before any file goes into
    // it.
    if (i % kFilesPerFolder == 0) {
      fs::create_directories(root + "sources/" + SubFolder(i));
      fs::create_directories(out + "images/" + SubFolder(i));
    }
    WriteSmallFile(SourcePath(root, i), "source " + std::to_string(i) + "\n");
    WriteSmallFile(OutputPath(out, i), "picture " + std::to_string(i) + "\n");
  }
  std::printf("  %d sources and %d outputs written in %.2f s\n", count, count, SecondsSince(start));
  std::fflush(stdout);

  start = Clock::now();
  RunReport recording;
  OutputWriter writer;
  writer.Begin(out, OutputWriter::Mode::Build, false, recording);
  // One folder's worth at a time: PicturesPending is given all of a batch's outputs before each is
  // recorded.
  for (int first = 0; first < count; first += kFilesPerFolder) {
    const int end = std::min(count, first + kFilesPerFolder);
    std::vector<std::string> pending;
    for (int i = first; i < end; ++i) pending.push_back(OutputPath(out, i));
    writer.PicturesPending(pending);
    for (int i = first; i < end; ++i) {
      const auto identity = OutputWriter::IdentityOf(SourcePath(root, i));
      // A source without an identity, or a refused record, ends the program, because the check
      // below assumes all count were recorded.
      if (!identity || !writer.RecordMadePicture(OutputPath(out, i), *identity, kRecipe)) {
        std::fprintf(stderr, "could not record %s\n", OutputPath(out, i).c_str());
        std::exit(1);
      }
    }
  }
  writer.End(true);
  // Failures that go to the RunReport instead of to return values are checked after End.
  if (recording.Failures() > 0) {
    std::fprintf(stderr, "recording failed: %s\n", recording.Entries().front().reason.c_str());
    std::exit(1);
  }
  std::printf("  recorded as made in %.2f s; manifest %lld bytes\n", SecondsSince(start),
              static_cast<long long>(ManifestBytes(out)));
  std::fflush(stdout);

  // What the pictures' painting left in the heap is not the check's.
  malloc_trim(0);
  // Reset after the trim, so VmHWM starts from the memory left now and the peak printed below
  // belongs to the check.
  const bool peakReset = ResetPeakMemory();
  const Memory before = ReadMemory();
  start = Clock::now();
  RunReport checking;
  OutputWriter check;
  // A second writer reads back the manifest the first one wrote.
  check.Begin(out, OutputWriter::Mode::Build, false, checking);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    std::optional<SourceIdentity> identity = OutputWriter::IdentityOf(SourcePath(root, i));
    if (!identity) continue;
    // Counts Keep decisions; the line printed below flags any total under count.
    kept += check.DecidePicture(OutputPath(out, i), *identity, kRecipe, false).kind ==
            OutputWriter::PictureDecision::Kind::Keep;
  }
  check.End(true);
  const double seconds = SecondsSince(start);
  const Memory after = ReadMemory();

  std::printf("  check (Begin, %d x DecidePicture, End): %.2f s, goal <= 10 s: %s\n", count, seconds,
              seconds <= 10 ? "met" : "MISSED");
  std::printf("  kept %d of %d%s; %zu report entries\n", kept, count, kept == count ? "" : ": NOT ALL KEPT",
              checking.Entries().size());
  // Bytes per source are the kB difference * 1024 / count; for example, 20 MB more over 100000
  // sources is about 210 bytes.
  std::printf("  VmRSS %.1f MB before, %.1f MB after: %+.1f MB (%.0f bytes per source); ", before.rssKb / 1024.0,
              after.rssKb / 1024.0, (after.rssKb - before.rssKb) / 1024.0,
              (after.rssKb - before.rssKb) * 1024.0 / count);
  if (peakReset) {
    // The peak is measured against the RSS read just before the check began.
    std::printf("peak during the check %.1f MB (VmHWM, reset before it): %+.1f MB over the start\n",
                after.peakKb / 1024.0, (after.peakKb - before.rssKb) / 1024.0);
  } else {
    std::printf("VmHWM of the whole process %.1f MB (could not be reset)\n", after.peakKb / 1024.0);
  }
}

constexpr const char* kHelp =
    "Usage: galvora-bench-incremental [FOLDER] [--count N] [--sources N]\n"
    "How much of a full build galvora-cli repeats when little has changed. N photograph-\n"
    "like JPEGs of 3 to 12 megapixels are generated (--count, default 1000; with FOLDER\n"
    "its JPEGs are taken instead) and built as a web album (type 1001, sizes A and B),\n"
    "then built again: unchanged, ten pictures added at the end, one inserted at the\n"
    "start, one caption changed, size B's box changed. Each time is a ratio to the full\n"
    "build, with the pictures made, the peak memory and the build manifest's size.\n"
    "Last, the manifest's check of --sources N unchanged sources (default 100000, 0 to\n"
    "leave it out), without pixels, through the core alone.\n";

}  // namespace

int main(int argc, char** argv) {
  // A copy started by Cli::Run finds the variable and only measures galvora-cli. This must come
  // before the command line is read, which would refuse galvora-cli's arguments.
  if (const char* report = std::getenv(kMeasureVariable)) return RunMeasured(report, argv + 1);
  const BenchCommandLine line = ReadBenchCommandLine(argc, argv, {"--count", "--sources"}, kHelp);
  const int count = line.Number("--count", 1, 1000);
  // 0 is allowed here and leaves out the manifest check.
  const int sources = line.Number("--sources", 0, 100000);
  if (!line.argument.empty() && !fs::is_directory(line.argument)) {
    std::fprintf(stderr, "%s is no folder\n", line.argument.c_str());
    return 2;
  }

  FreeImageLibrary freeImage;
  Folders folders;
  // Every folder below ends in '/', so paths are built by appending.
  folders.scratch = MakeTemporaryFolder("galvora-bench-incremental");
  // galvora-cli remembers the last project folder: not in the user's settings.
  setenv("XDG_CONFIG_HOME", (folders.scratch + "config").c_str(), 1);
  // A given folder is made absolute and given a trailing '/'.
  folders.photos = line.argument.empty() ? folders.scratch + "photos/" : fs::absolute(line.argument).string() + "/";
  folders.later = folders.scratch + "later/";
  folders.first = folders.scratch + "first/";
  folders.project = folders.scratch + "p.galvora";
  folders.out = folders.scratch + "out/";
  folders.site = folders.out + "site/";

  int pictures = count;
  if (line.argument.empty()) {
    GeneratePhotographs(folders.photos, "photo", count, 0);
  } else {
    // With a given folder, the count comes from its JPEGs and --count is not used.
    pictures = static_cast<int>(JpegsIn(folders.photos).size());
    if (pictures == 0) {
      std::fprintf(stderr, "no JPEG files in %s\n", folders.photos.c_str());
      return 1;
    }
  }
  // Made in every case, for steps (b) and (c); their seeds lie far from the main set's.
  GeneratePhotographs(folders.later, "later", 10, 1000000);
  GeneratePhotographs(folders.first, "first", 1, 2000000);

  // galvora-cli is looked for beside this program.
  const std::string cliPath = (fs::canonical("/proc/self/exe").parent_path() / "galvora-cli").string();
  const Cli cli(cliPath, folders.scratch);
  std::printf("%d pictures from %s; %u cores\n", pictures, folders.photos.c_str(),
              std::max(1u, std::thread::hardware_concurrency()));
  RunSteps(cli, folders, pictures);

  if (sources > 0) {
    const std::string root = folders.scratch + "manifest-check/";
    CheckUnchangedSources(root, sources);
  }
  // Removes the generated photos, the project, the outputs and the manifest check; a FOLDER given
  // by the user lies outside scratch and is left as it is.
  fs::remove_all(folders.scratch);
  return 0;
}
