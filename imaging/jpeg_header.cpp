// The header part of a JPEG file (see jpeg_header.h).
#include "imaging/jpeg_header.h"

#include <fstream>

namespace {

constexpr int kStartOfImage = 0xD8;
constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;
constexpr int kTemporary = 0x01;

// Markers without a length: restarts, and the temporary marker.
bool StandsAlone(int marker) { return marker == kTemporary || (marker >= 0xD0 && marker <= 0xD7); }

// The sequential frame type that reads a progressive frame's header alike.
int SequentialFrame(int marker) {
  if (marker == 0xC2) return 0xC1;  // progressive Huffman: extended sequential Huffman
  if (marker == 0xCA) return 0xC9;  // progressive arithmetic: extended sequential arithmetic
  return marker;
}

}  // namespace

std::string JpegHeaderBytes(const std::string& path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (in.get() != 0xFF || in.get() != kStartOfImage) return {};
  std::string head = {'\xFF', static_cast<char>(kStartOfImage)};
  for (;;) {
    // Stray bytes before a marker are skipped, as libjpeg does; 0xFF repeats as fill.
    int byte = in.get();
    while (byte != 0xFF && byte != EOF) byte = in.get();
    while (byte == 0xFF) byte = in.get();
    if (byte == EOF || byte == kStartOfImage || byte == kEndOfImage) return {};
    const int marker = byte;
    if (StandsAlone(marker)) continue;
    const int high = in.get();
    const int low = in.get();
    if (low == EOF || high == EOF) return {};
    const std::size_t length = static_cast<std::size_t>(high << 8 | low);
    if (length < 2 || head.size() + 2 + length + 2 > maxBytes) return {};
    head += '\xFF';
    head += static_cast<char>(SequentialFrame(marker));
    head += static_cast<char>(high);
    head += static_cast<char>(low);
    const std::size_t start = head.size();
    head.resize(start + length - 2);
    if (!in.read(head.data() + start, static_cast<std::streamsize>(length - 2))) return {};
    if (marker == kStartOfScan) break;
  }
  head += '\xFF';
  head += static_cast<char>(kEndOfImage);
  return head;
}
