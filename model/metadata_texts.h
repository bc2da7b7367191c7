// The five metadata texts every JPEG output receives, as the IPTC/JPEG dialog
// edits them: each comment may stand for the caption of each image.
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

// The check box of a comment: on gives "<IMAGE>", off the empty text. What was
// typed before is not kept.
inline void UseImageCaption(std::string& comment, bool on) {
  comment = on ? std::string(kImageCaptionText) : std::string();
}

// A settings value and an IPTC dataset hold one line: every line break a paste
// brought in (CR LF, CR or LF) becomes one blank.
std::string SingleLineText(std::string_view text);
