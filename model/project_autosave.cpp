/*
 * Writes the autosave copy and its owner file on one background task at a time. Keep starts a
 * write only when the text changed, after the previous write has finished. Forget waits for that
 * write, then deletes both files. CopiedProjectFile reads the owner file back.
 */
#include "model/project_autosave.h"

#include <filesystem>

#include "platform/document_file.h"
#include "platform/file_system.h"

namespace {

constexpr const char* kCopyName = "autosave.galvora";
// Beside the copy: the path of the file the project was opened from or saved to.
constexpr const char* kOwnerName = "autosave.path";
// The most bytes CopiedProjectFile reads from the owner file.
constexpr std::uint64_t kOwnerLimit = 64 * 1024;

}  // namespace

ProjectAutosave::ProjectAutosave(std::string folder) : folder_(std::move(folder)) {}

ProjectAutosave::~ProjectAutosave() { Finish(); }

std::string ProjectAutosave::path() const { return folder_.empty() ? std::string() : folder_ + kCopyName; }

void ProjectAutosave::Keep(std::string text, std::string projectFile) {
  if (folder_.empty() || text == lastText_) return;
  // Waits for the previous write, so two writes never touch the same files at once.
  Finish();
  lastText_ = text;
  // The owner is written first: a copy is never found without it.
  writing_ = std::async(std::launch::async, [folder = folder_, text = std::move(text),
                                             owner = std::move(projectFile)] {
    // A failed owner write skips the copy.
    if (platform::WriteDocument(folder + kOwnerName, owner) != 0) return;
    platform::WriteDocument(folder + kCopyName, text);
  });
}

void ProjectAutosave::Finish() {
  if (writing_.valid()) writing_.get();
}

void ProjectAutosave::Forget() {
  Finish();
  // Cleared so that a later Keep of the same text writes the removed files again.
  lastText_.clear();
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(folder_ + kCopyName, ignored);
  std::filesystem::remove(folder_ + kOwnerName, ignored);
}

bool ProjectAutosave::HasCopy() const {
  return !folder_.empty() && platform::IsRegularFile(folder_ + kCopyName);
}

std::string ProjectAutosave::CopiedProjectFile() const {
  if (folder_.empty()) return {};
  platform::DocumentRead owner = platform::ReadDocument(folder_ + kOwnerName, kOwnerLimit);
  // Any read problem gives the empty path, as for a project never saved.
  return owner.problem == platform::DocumentRead::Problem::None ? owner.bytes : std::string();
}
