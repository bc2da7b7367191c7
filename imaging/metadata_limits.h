// What fits into one JPEG segment. FreeImage drops an IPTC value of 32 KB or
// more and fails the whole picture when the IPTC block passes 64 KB; a comment
// segment holds at most 64 KB. Texts that do not fit are cut at a character
// boundary, so that metadata never costs a picture.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "imaging/written_texts.h"

namespace imaging {

// The comment and the IPTC values (key, text) a JPEG gets from the texts
// `given` for an image with `caption`, already cut to fit; `cut` tells that
// something was.
struct JpegTexts {
  std::string comment;
  bool hasComment = false;
  std::vector<std::pair<std::string, std::string>> iptc;
  bool cut = false;
};
JpegTexts JpegTextsFor(const MetadataTexts& given, const std::string& caption);

// Bytes of one IPTC value, of all values of the block together, and of the comment.
inline constexpr std::size_t kIptcValueLimit = 32000;
inline constexpr std::size_t kIptcBlockLimit = 60000;
inline constexpr std::size_t kCommentLimit = 65000;

// At most `limit` bytes of `text`, ending before a UTF-8 character that would be cut.
std::string CutAtCharacter(std::string_view text, std::size_t limit);

// Cuts the IPTC values (key, text) so that each and all together fit; a short
// value is never cut for a long one. True when anything was cut.
bool FitIptcValues(std::vector<std::pair<std::string, std::string>>& values);

// Cuts the comment to kCommentLimit; true when it was cut.
bool FitComment(std::string& comment);

// What is wrong with the metadata texts a user gave (title, caption, author,
// copyright, comment, each named as given in `texts`): the name and size of
// the first that cannot fit, or empty when all fit.
std::string MetadataTooLong(const std::vector<std::pair<std::string, std::string>>& iptcTexts,
                            const std::pair<std::string, std::string>& comment);

}  // namespace imaging
