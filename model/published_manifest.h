// The manifest a publish keeps beside the site on the server: which files it
// put there, with their size and fingerprint, and which site they belong to.
// The next publish sends only what differs and removes only what it put there.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kPublishedManifest = ".galvora-published.json";
inline constexpr std::string_view kPublishedManifestAside = ".galvora-published.set-aside.json";

struct PublishedFile {
  std::int64_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const PublishedFile&) const = default;
};

struct PublishedManifest {
  std::string site;
  std::map<std::string, PublishedFile> files;
};

std::string PublishedManifestText(const PublishedManifest& manifest);
// Nothing, with `why` set, for a text that is no manifest of ours.
std::optional<PublishedManifest> ReadPublishedManifest(std::string_view text, std::string& why);
