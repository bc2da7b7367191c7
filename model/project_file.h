// Project files: everything the user chose for a project (template, the values
// of the settings pages and the create page, the album tree in order with each
// picture's caption and marks, the metadata texts, the control set), kept in
// one UTF-8 JSON file so that the window can reopen it and galvora-cli can
// rebuild it. Paths are stored as given and relative to the project file, so a
// project folder moved with its pictures still opens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The format this program writes; files of a later format are refused.
inline constexpr int kProjectFileVersion = 1;
inline constexpr std::string_view kProjectFileFormat = "Galvora-Projekt";
inline constexpr std::string_view kProjectFileExtension = ".galvora";
// Room for about a hundred thousand pictures; a larger file is refused before
// it is read.
inline constexpr std::uint64_t kProjectFileLimit = std::uint64_t{64} << 20;
// No text of a project (a path, a caption, a colour) is longer than this.
inline constexpr std::size_t kProjectTextLimit = std::size_t{1} << 20;

struct ProjectFileResult {
  bool ok = false;
  // Why the file was refused or could not be written; empty when ok.
  std::string message;
  // Opened, but these pictures (and watermark or own page) are not there.
  // Their items are kept as they were saved.
  std::vector<std::string> missingFiles;
  // Opened, with remarks for the user (a template that no longer exists).
  std::vector<std::string> notes;
};
