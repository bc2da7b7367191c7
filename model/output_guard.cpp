// The wall around a run's output folder (see output_guard.h).
#include "model/output_guard.h"

#include <filesystem>
#include <optional>

#include "model/project.h"

namespace {

namespace fs = std::filesystem;

// "/out/" and "/out" name the same folder; the comparison goes by steps.
fs::path WithoutTrailingSlash(fs::path path) {
  while (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
  return path;
}

std::optional<fs::path> Absolute(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) return std::nullopt;
  return absolute;
}

// The path as the system follows it: every link of its existing part
// resolved before a ".." after it is applied, as the kernel does.
std::optional<fs::path> Resolved(const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  if (error) return std::nullopt;
  return WithoutTrailingSlash(resolved.lexically_normal());
}

// Step by step, so that /out/ab is not taken for a path below /out/a.
bool IsSameOrBelow(const fs::path& path, const fs::path& folder) {
  auto step = path.begin();
  for (const fs::path& folderStep : folder) {
    if (step == path.end() || *step != folderStep) return false;
    ++step;
  }
  return true;
}

}  // namespace

bool IsInsideOutputFolder(const std::string& outputFolder, const std::string& target) {
  const std::optional<fs::path> folder = Absolute(outputFolder);
  const std::optional<fs::path> path = Absolute(target);
  if (!folder || !path) return false;
  if (!IsSameOrBelow(WithoutTrailingSlash(path->lexically_normal()), WithoutTrailingSlash(folder->lexically_normal())))
    return false;
  const std::optional<fs::path> realFolder = Resolved(*folder);
  const std::optional<fs::path> realPath = Resolved(*path);
  return realFolder && realPath && IsSameOrBelow(*realPath, *realFolder);
}

bool CProject::MayWriteOutput(const std::string& source, const std::string& target) const {
  if (IsInsideOutputFolder(settings.projectPath, target)) return true;
  report.Add(source, target, kOutsideOutputReason, ReportKind::Outside);
  return false;
}
