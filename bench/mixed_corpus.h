// The benchmark's mixed corpus: the same photographs as JPEG, HEIC, AVIF,
// WebP and PNG, and as a Display P3 JPEG, made with Debian's own encoders,
// one folder per format.
#pragma once

#include <string>
#include <vector>

struct CorpusFormat {
  std::string name;       // "HEIC"
  std::string folder;     // ends with '/'
  std::vector<std::string> files;
  bool displayP3 = false;  // its pixels are Display P3 numbers, not sRGB
};

// Makes the corpus below `scratch` from the first `count` of `photos`
// (JPEGs); a format whose encoder is missing is left out with a note.
std::vector<CorpusFormat> MakeMixedCorpus(const std::vector<std::string>& photos, int count,
                                          const std::string& scratch);

// An ICC profile of Display P3.
std::string DisplayP3Profile();
