// The server-side manifest as JSON: small, readable by anyone who looks at
// the server, and checked field by field when read back.
#include "model/published_manifest.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
// Reading refuses the whole manifest when the program or version differs.
constexpr const char* kProgram = "Galvora";
constexpr int kVersion = 1;

// Always 16 lowercase hex digits, zero-padded: 255 becomes "00000000000000ff". The 16 digits plus
// the terminator fill the 17-byte buffer.
std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::optional<std::uint64_t> FromHex(const std::string& text) {
  // Accepts only the form Hex writes. Uppercase or shorter text is refused, and the length check
  // keeps stoull within 64 bits.
  if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  return std::stoull(text, nullptr, 16);
}

}  // namespace

std::string PublishedManifestText(const PublishedManifest& manifest) {
  Json files = Json::object();
  for (const auto& [path, file] : manifest.files) files[path] = {{"size", file.size}, {"hash", Hex(file.hash)}};
  const Json root = {{"program", kProgram}, {"version", kVersion}, {"site", manifest.site}, {"files", files}};
  // dump(1) indents by one space per level. The trailing newline ends the file with a line break.
  return root.dump(1) + "\n";
}

std::optional<PublishedManifest> ReadPublishedManifest(std::string_view text, std::string& why) {
  // Parsing without exceptions: a malformed text gives a discarded value instead of throwing.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    why = "is damaged";
    return std::nullopt;
  }
  // value() with a default makes a missing or differently typed field count as a mismatch.
  if (root.value("program", "") != kProgram) {
    why = "was written by another program";
    return std::nullopt;
  }
  if (root.value("version", 0) != kVersion) {
    why = "is of another version";
    return std::nullopt;
  }
  const auto site = root.find("site");
  const auto files = root.find("files");
  if (site == root.end() || !site->is_string() || files == root.end() || !files->is_object()) {
    why = "is damaged";
    return std::nullopt;
  }
  PublishedManifest manifest{site->get<std::string>(), {}};
  // A single bad file entry refuses the whole manifest; no partial manifest is returned.
  for (const auto& [path, file] : files->items()) {
    const auto size = file.is_object() ? file.find("size") : file.end();
    const auto hash = file.is_object() ? file.find("hash") : file.end();
    std::optional<std::uint64_t> value;
    if (size == file.end() || !size->is_number_integer() || hash == file.end() || !hash->is_string() ||
        !(value = FromHex(hash->get<std::string>()))) {
      why = "is damaged";
      return std::nullopt;
    }
    manifest.files[path] = {size->get<std::int64_t>(), *value};
  }
  return manifest;
}
