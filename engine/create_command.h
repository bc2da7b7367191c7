// The create command's rules, shared by both front ends: copying the page values
// into a job, the prefix defaults, name cleaning and the run's output folder.
// Pure functions of their arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/job_settings.h"
#include "model/page_values.h"

namespace engine {

struct Prefixes {
  std::string a, b, c;
  bool operator==(const Prefixes&) const = default;
};

// The prefixes a run writes when none or equal ones are given.
inline const Prefixes kDefaultPrefixes{"gvra", "gvrb", "gvrc"};

// Each prefix is cleaned like a name (a prefix with "/" would write outside the
// images folder); each empty one takes its default; if any two are then equal
// (byte for byte), all three take their defaults.
Prefixes WithPrefixDefaults(Prefixes given, const Prefixes& defaults = kDefaultPrefixes);

// Removes every \ / : * ? " < > | (and NUL, which would cut a path short).
// All of them are ASCII, so the bytes of a UTF-8 text pass unharmed.
std::string CleanName(std::string_view name);

// The cleaned project name; "." and ".." count as empty, as they would name the
// project folder itself or the one above it.
std::string CleanProjectName(std::string_view name);

// The cleaned images folder name; "images" when nothing usable is left.
std::string CleanStorageFolder(std::string_view name);

// The run's output folder: the project folder, the cleaned name and "/".
// An empty project folder means the current folder, never the root.
std::string MakeProjectPath(std::string_view projectFolder, std::string_view cleanedName);

// Steps 3 to 9 of the create command: every JobSettings field from the pages.
JobSettings MakeJobSettings(const ImageSettingsValues& image, const ProjectSettingsValues& project,
                            const CreatePageValues& createPage);

// An own-page type with no page chosen yet: the front end asks for one first.
bool NeedsOwnPage(std::int32_t projectType, const ProjectSettingsValues& project);

inline constexpr std::string_view kNoProjectTypeText =
    "Bitte wählen Sie zuerst ein Projekt im Bereich 'Projektauswahl' aus.";
inline constexpr std::string_view kNoProjectTypeCaption = "Kein Projekt gewählt";

}  // namespace engine
