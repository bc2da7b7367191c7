// The five texts every JPEG output receives, as the IPTC/JPEG dialog edits
// them: each comment may stand for the caption of each image.
#pragma once

#include <string>
#include <string_view>

// A comment holding exactly this takes each image's caption instead.
inline constexpr std::string_view kImageCaptionText = "<IMAGE>";

struct MetadataTexts {
  std::string title;
  std::string caption;  // the IPTC comment
  std::string author;
  std::string copyright;
  std::string jpegComment;
  bool operator==(const MetadataTexts&) const = default;
};

inline bool TakesImageCaption(std::string_view comment) { return comment == kImageCaptionText; }
