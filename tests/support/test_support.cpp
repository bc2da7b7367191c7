/*
 * Implements the shared test helpers: unique temporary folders removed on destruction, code-drawn
 * FreeImage pictures and their saved files, whole-file byte I/O, and shell commands with captured
 * output and single-quoting.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "galvora-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, through the writable buffer that data() gives; the
  // trailing slash lets operator/ simply append names.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Gives the owner full rights on the top folder first so that remove_all can reach its entries;
  // errors are swallowed so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

Bitmap MakePicture(int width, int height) {
  EnsureFreeImage();
  Bitmap dib(FreeImage_Allocate(width, height, 24));
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), y);
    for (int x = 0; x < width; ++x) {
      // FreeImage stores the bottom line first: y counted from the bottom.
      const bool topLeft = x < width / 4 && y >= height * 3 / 4;
      line[x * 3 + FI_RGBA_RED] = topLeft ? 255 : static_cast<BYTE>(x * 255 / std::max(1, width));
      line[x * 3 + FI_RGBA_GREEN] = topLeft ? 0 : static_cast<BYTE>(y * 255 / std::max(1, height));
      line[x * 3 + FI_RGBA_BLUE] = topLeft ? 0 : 128;
    }
  }
  return dib;
}

void WritePicture(const std::string& path, int width, int height) {
  Bitmap dib = MakePicture(width, height);
  FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
  // GIF holds only palette pictures, so the 24-bit picture is reduced with Wu quantisation first.
  if (format == FIF_GIF) dib.reset(FreeImage_ColorQuantize(dib.get(), FIQ_WUQUANT));
  ASSERT_NE(format, FIF_UNKNOWN) << path;
  ASSERT_TRUE(FreeImage_Save(format, dib.get(), path.c_str(), 0)) << path;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string RunCommand(const std::string& commandLine, int* status) {
  std::string output;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int result = pclose(pipe);
  // A command ended by a signal also yields -1.
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// The local static is constructed on the first call only and destroyed at program exit.
void EnsureFreeImage() { static FreeImageLibrary library; }

}  // namespace testing_support
