// Helpers for the pipeline and metadata tests: pictures made by code, reading
// pixels of written files, and exiftool's view of a file.
#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "imaging/bitmap.h"
#include "model/project.h"
#include "support/test_support.h"

namespace picture_checks {

struct Colour {
  int r = 0, g = 0, b = 0, a = 255;
};

// A picture of one colour; 32 bits keep `colour.a` as alpha.
inline Bitmap SolidPicture(int width, int height, Colour colour, int bpp = 24) {
  testing_support::EnsureFreeImage();
  Bitmap dib(FreeImage_Allocate(width, height, bpp));
  RGBQUAD value{static_cast<BYTE>(colour.b), static_cast<BYTE>(colour.g), static_cast<BYTE>(colour.r),
                static_cast<BYTE>(colour.a)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) FreeImage_SetPixelColor(dib.get(), x, y, &value);
  }
  return dib;
}

// Sets one pixel, y counted from the top.
inline void SetPixel(FIBITMAP* dib, int x, int yFromTop, Colour colour) {
  RGBQUAD value{static_cast<BYTE>(colour.b), static_cast<BYTE>(colour.g), static_cast<BYTE>(colour.r),
                static_cast<BYTE>(colour.a)};
  FreeImage_SetPixelColor(dib, x, FreeImage_GetHeight(dib) - 1 - yFromTop, &value);
}

inline void Save(FIBITMAP* dib, const std::string& path, int flags = 0) {
  const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
  ASSERT_TRUE(FreeImage_Save(format, dib, path.c_str(), flags)) << path;
}

// A written picture, by the type its content shows.
inline Bitmap Load(const std::string& path) {
  testing_support::EnsureFreeImage();
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) return nullptr;
  return Bitmap(FreeImage_Load(format, path.c_str(), 0));
}

// The colour at (x, y), y counted from the top; palette pictures included.
inline Colour PixelAt(FIBITMAP* dib, int x, int yFromTop) {
  const unsigned y = FreeImage_GetHeight(dib) - 1 - yFromTop;
  RGBQUAD value{};
  if (FreeImage_GetBPP(dib) <= 8) {
    BYTE index = 0;
    FreeImage_GetPixelIndex(dib, x, y, &index);
    value = FreeImage_GetPalette(dib)[index];
  } else {
    FreeImage_GetPixelColor(dib, x, y, &value);
  }
  return {value.rgbRed, value.rgbGreen, value.rgbBlue, value.rgbReserved};
}

inline bool IsBright(Colour c) { return c.r > 200 && c.g > 200 && c.b > 200; }
inline bool IsDark(Colour c) { return c.r < 50 && c.g < 50 && c.b < 50; }

// The smallest rectangle holding every bright pixel; width 0 when there is none.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << box.x << "," << box.y << " " << box.width << "x" << box.height;
}

inline Box BrightBox(FIBITMAP* dib) {
  const int width = static_cast<int>(FreeImage_GetWidth(dib));
  const int height = static_cast<int>(FreeImage_GetHeight(dib));
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!IsBright(PixelAt(dib, x, y))) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

inline std::string Exiftool(const std::string& path) {
  return testing_support::RunCommand("exiftool -j -G1 " + testing_support::ShellQuote(path) + " 2>&1");
}

// The value of `key` in exiftool's JSON, strings unescaped; nullopt when absent.
inline std::optional<std::string> JsonValue(const std::string& json, const std::string& key) {
  const std::string label = "\"" + key + "\": ";
  std::size_t at = json.find(label);
  if (at == std::string::npos) return std::nullopt;
  at += label.size();
  if (json[at] != '"') return json.substr(at, json.find_first_of(",\n}", at) - at);
  std::string value;
  for (++at; at < json.size() && json[at] != '"'; ++at) {
    if (json[at] != '\\') {
      value += json[at];
      continue;
    }
    const char escaped = json[++at];
    if (escaped == 'n') value += '\n';
    else if (escaped == 't') value += '\t';
    else value += escaped;
  }
  return value;
}

// Keys of exiftool's JSON whose group starts with one of `groups` ("IPTC:").
inline std::vector<std::string> KeysInGroups(const std::string& json, const std::vector<std::string>& groups) {
  std::vector<std::string> keys;
  for (const std::string& group : groups) {
    for (std::size_t at = json.find("\"" + group); at != std::string::npos; at = json.find("\"" + group, at + 1)) {
      keys.push_back(json.substr(at + 1, json.find('"', at + 1) - at - 1));
    }
  }
  return keys;
}

// Runs exiftool with `arguments` on `path`, changing it in place.
inline void ExiftoolWrite(const std::string& arguments, const std::string& path) {
  int status = -1;
  const std::string output = testing_support::RunCommand(
      "exiftool -q -overwrite_original " + arguments + " " + testing_support::ShellQuote(path) + " 2>&1", &status);
  ASSERT_EQ(status, 0) << output;
}

inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A project set up for JPEG output at quality 90 with the bilinear filter.
struct PipelineProject {
  PipelineProject() {
    testing_support::EnsureFreeImage();
    project.settings.formatIndex = 0;
    project.settings.quality = 90;
    project.settings.filterIndex = 2;
    project.settings.watermarkTransparency = 255;
    project.settings.watermarkSize = 100;
  }
  std::vector<ReportEntry> Report() const { return project.report.Entries(); }
  std::string ReportText() const {
    std::string text;
    for (const ReportEntry& entry : project.report.Entries()) {
      text += entry.source + " -> " + entry.target + ": " + entry.reason + "\n";
    }
    return text;
  }
  testing_support::TempDir dir;
  CProject project;
};

}  // namespace picture_checks
