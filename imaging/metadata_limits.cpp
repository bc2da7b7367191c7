// Cutting metadata texts to the size of one JPEG segment.
#include "imaging/metadata_limits.h"

#include <algorithm>
#include <numeric>

namespace imaging {
namespace {

// Each dataset adds its 5-byte header and the terminating zero we write.
constexpr std::size_t kDatasetOverhead = 6;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Because text is longer than limit, text[limit] exists; stepping back over continuation bytes
// (10xxxxxx) drops the split character whole. For example, "aé" (61 C3 A9) with limit 2 stops at
// A9, steps back to 1 and gives "a".
std::string CutAtCharacter(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t end = limit;
  while (end > 0 && IsContinuation(text[end])) --end;
  return std::string(text.substr(0, end));
}

bool FitIptcValues(std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return values[a].second.size() < values[b].second.size(); });
  // The shortest first: each takes at most an equal share of what is left.
  std::size_t left = kIptcBlockLimit - std::min(kIptcBlockLimit, kDatasetOverhead * values.size());
  bool cut = false;
  for (std::size_t k = 0; k < order.size(); ++k) {
    std::string& text = values[order[k]].second;
    // Example: values of 100, 40000 and 50000 bytes leave 59982; the 100 keeps within 19994, then
    // each long one gets 29941.
    const std::size_t share = std::min(kIptcValueLimit, left / (order.size() - k));
    if (text.size() > share) {
      text = CutAtCharacter(text, share);
      cut = true;
    }
    // Subtracting the real, possibly shorter, length leaves bytes saved by a step-back to later
    // values, and left never goes below zero.
    left -= text.size();
  }
  return cut;
}

bool FitComment(std::string& comment) {
  if (comment.size() <= kCommentLimit) return false;
  comment = CutAtCharacter(comment, kCommentLimit);
  return true;
}

std::string MetadataTooLong(const std::vector<std::pair<std::string, std::string>>& iptcTexts,
                            const std::pair<std::string, std::string>& comment) {
  std::size_t total = 0;
  for (const auto& [name, text] : iptcTexts) {
    if (text.size() > kIptcValueLimit) {
      return name + " is " + std::to_string(text.size()) + " bytes long; at most " +
             std::to_string(kIptcValueLimit) + " fit into a JPEG";
    }
    // Counts the same per-dataset overhead that FitIptcValues reserves.
    total += text.size() + kDatasetOverhead;
  }
  if (total > kIptcBlockLimit) {
    return "the IPTC texts are " + std::to_string(total) + " bytes together; at most " +
           std::to_string(kIptcBlockLimit) + " fit into a JPEG";
  }
  if (comment.second.size() > kCommentLimit) {
    return comment.first + " is " + std::to_string(comment.second.size()) + " bytes long; at most " +
           std::to_string(kCommentLimit) + " fit into a JPEG";
  }
  return "";
}

}  // namespace imaging
