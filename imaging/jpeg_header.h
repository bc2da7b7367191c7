// The part of a JPEG file that tells its size and carries its metadata, for
// reading them without touching the compressed picture.
#pragma once

#include <string>

// The bytes of the JPEG at `path` up to and including the header of its first
// scan, followed by an end marker: everything before the compressed data (the
// frame, the tables, EXIF, IPTC, comments). A progressive or arithmetic-coded
// progressive frame is marked sequential in the copy, because libjpeg reads and
// decodes every scan of a progressive file even when asked for its header only,
// which a file of thousands of scans turns into minutes of work. Empty when the
// file does not start as a JPEG, when its markers end before the first scan, or
// when they pass `maxBytes`.
std::string JpegHeaderBytes(const std::string& path, std::size_t maxBytes = std::size_t{16} << 20);
