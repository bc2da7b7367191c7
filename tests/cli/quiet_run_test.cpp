// galvora-cli --quiet prints its own warnings and nothing else: the libraries
// that read the pictures (libtiff has dozens of lines for every TIFF) and a
// worker whose decoder crashes never write to the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "imaging/picture_extent.h"
#include "platform/regular_file.h"
#include "support/test_support.h"
#include "tests/cli/cli_call.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WritePicture;

using QuietRun = cli_testing::CliTest;

TEST_F(QuietRun, PrintsOnlyItsOwnWarningsWhateverTheDecodersSay) {
  const TempDir& dir = dir_;
  fs::create_directories(dir / "photos");
  WritePicture(dir / "photos/a.tif", 640, 480);
  int status = -1;
  const std::string tagged = RunCommand("exiftool -q -overwrite_original -Make=Kamera -Artist=Ich " +
                                            ShellQuote(dir / "photos/a.tif") + " 2>&1",
                                        &status);
  ASSERT_EQ(status, 0) << tagged;
  WritePicture(dir / "photos/b.bmp", 64, 48);
  const std::string bmp = ReadBytes(dir / "photos/b.bmp");
  WriteBytes(dir / "photos/b.bmp", bmp.substr(0, bmp.size() / 2));
  // Whole as far as its header tells, and still fatal to the PSD reader.
  const std::string psd = dir / "photos/c.psd";
  fs::copy_file(GALVORA_SOURCE_DIR "/tests/fixtures/hostile/psd-segv.psd", psd);
  fs::resize_file(psd, PromisedExtent(platform::RegularFile(psd), FIF_PSD)->bytes);

  RunCommand("cd " + ShellQuote(dir.path()) + " && timeout 300 " + cli_testing::kCli +
                 " --type 3001 --quiet --project-folder out --name batch photos >stdout.txt 2>stderr.txt",
             &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadBytes(dir / "stdout.txt"), "");
  const std::string printed = ReadBytes(dir / "stderr.txt");
  std::istringstream lines(printed);
  int warnings = 0;
  for (std::string line; std::getline(lines, line); ++warnings) {
    EXPECT_EQ(line.rfind("warning: ", 0), 0u) << line;
  }
  EXPECT_EQ(warnings, 2) << printed;
  EXPECT_NE(printed.find("photos/b.bmp: not added: the file is damaged: its picture data ends after"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("from photos/c.psd: the file is damaged or not supported: its "),
            std::string::npos)
      << printed;
  EXPECT_TRUE(fs::exists(dir / "out/batch/images/gvra00000.jpg")) << "the TIFF was converted";
}

}  // namespace
