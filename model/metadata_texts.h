// Editing the five metadata texts (imaging/written_texts.h): the check box
// of a comment, and texts kept on one line.
#pragma once

#include <string>
#include <string_view>

#include "imaging/written_texts.h"

// The check box of a comment: on gives "<IMAGE>", off the empty text. What was
// typed before is not kept.
inline void UseImageCaption(std::string& comment, bool on) {
  comment = on ? std::string(kImageCaptionText) : std::string();
}

// A settings value and an IPTC dataset hold one line: every line break a paste
// brought in (CR LF, CR or LF) becomes one blank.
std::string SingleLineText(std::string_view text);
