// A small generated project for the slideshow tests: drafts written by the
// test, items with their output entries, the pictures as placeholder files, and
// helpers to read pages and check their scripts with node.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/project.h"
#include "pages/draft_text.h"
#include "platform/text_file.h"
#include "support/page_checks.h"
#include "support/test_support.h"

namespace slideshow_test {

using testing_support::RecordingWindowActions;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The text between `open` and the next `close` after it; "(missing)" when absent.
inline std::string Between(const std::string& text, const std::string& open,
                           const std::string& close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return "(missing)";
  const std::size_t from = start + open.size();
  const std::size_t end = text.find(close, from);
  if (end == std::string::npos) return "(missing)";
  return text.substr(from, end - from);
}

// The contents of every script element of `html`.
inline std::vector<std::string> ScriptsIn(const std::string& html) {
  std::vector<std::string> scripts;
  std::size_t at = 0;
  while ((at = html.find("<script", at)) != std::string::npos) {
    const std::size_t open = html.find('>', at);
    const std::size_t close = html.find("</script>", open);
    if (open == std::string::npos || close == std::string::npos) break;
    scripts.push_back(html.substr(open + 1, close - open - 1));
    at = close;
  }
  return scripts;
}

// node's verdict on `script`: empty when it parses, else node's message.
inline std::string NodeSyntaxErrors(const std::string& script, const TempDir& dir) {
  const std::string path = dir / "check.js";
  WriteBytes(path, script);
  int status = -1;
  const std::string output = RunCommand("node --check " + ShellQuote(path) + " 2>&1", &status);
  return status == 0 ? std::string() : output + "\n--- script ---\n" + script;
}

class SlideshowProject : public ::testing::Test {
 protected:
  SlideshowProject() {
    project.draftsFolder = dir / "DRAFTS/";
    project.window = &window;
    JobSettings& s = project.settings;
    s.projectName = "Urlaub 2009";
    s.projectPath = out;
    s.storageFolder = "images";
    s.shortName = "gvr";
    s.widthA = 320;
    s.heightA = 240;
    s.slideDuration = 5000;
    s.backgroundColor = "#FFFFFF";
    s.textColor = "#AABBCC";
    std::filesystem::create_directories(out);
  }

  // Writes the draft of `type` and its resource folder with a style sheet and the buttons.
  void UseDraft(std::int32_t type, const std::string& fileName, const std::string& text) {
    project.projectType = type;
    const std::string folder = project.draftsFolder + std::to_string(type) + "/";
    std::filesystem::create_directories(folder + "gvr_image_folder");
    WriteBytes(folder + fileName, text);
    WriteBytes(folder + "gvr_image_folder/gvr.css", "body {color:OSTREL_GALVORA_FONTCOLOR}\n");
    for (const char* button : {"first.gif", "back.gif", "next.gif", "last.gif"}) {
      WriteBytes(folder + "gvr_image_folder/" + button, "GIF89a");
    }
  }

  // Sets the sizes the run produced: "A", "AB", "ABC", "AC", ...
  void UseSizes(const std::string& sizes) {
    JobSettings& s = project.settings;
    s.widthB = sizes.find('B') != std::string::npos ? 640 : 0;
    s.heightB = s.widthB ? 480 : 0;
    s.widthC = sizes.find('C') != std::string::npos ? 1024 : 0;
    s.heightC = s.widthC ? 768 : 0;
    sizes_ = sizes;
  }

  // An image with one output entry per size, named as the run names them.
  CProjectItem& AddImage(const std::string& caption, const std::string& parentPath = "/") {
    auto item = std::make_unique<CProjectItem>();
    item->name = "bild" + std::to_string(imageCount_) + ".jpg";
    item->parentPath = parentPath;
    const std::string albumFolder = parentPath == "/" ? "" : parentPath.substr(1) + "/";
    item->caption = caption;
    item->outputIndex = imageCount_;
    for (char size : sizes_) {
      const char prefix[] = {'g', 'v', 'r', static_cast<char>(size - 'A' + 'a'), '\0'};
      item->outputFiles.push_back(project.settings.storageFolder + "/" + albumFolder + prefix +
                                  ZeroPadded(imageCount_, 5) + ".jpg");
    }
    ++imageCount_;
    project.items.push_back(std::move(item));
    return *project.items.back();
  }

  CProjectItem& AddAlbum(const std::string& name, const std::string& caption) {
    auto item = std::make_unique<CProjectItem>();
    item->isAlbum = true;
    item->name = name;
    item->parentPath = "/";
    item->caption = caption;
    project.items.push_back(std::move(item));
    return *project.items.back();
  }

  // Stands in for the image step: every recorded output picture exists.
  void WritePictures() {
    for (const auto& item : project.items) {
      for (const std::string& file : item->outputFiles) {
        std::filesystem::create_directories(std::filesystem::path(out + file).parent_path());
        WriteBytes(out + file, "JPEG");
      }
    }
  }

  // The page as the program reads it back: CR LF turned into LF.
  std::string Page(const std::string& name) const {
    return platform::ReadTextFile(out + name).value_or("(not written)");
  }

  // Every script of every page in the output, each checked by node.
  // Pages of one writer mostly share their script, so each text is checked once.
  void ExpectEveryScriptParses() {
    std::set<std::string> checked;
    for (const std::string& name : testing_support::PageNames(out)) {
      for (const std::string& script : ScriptsIn(Page(name))) {
        if (!checked.insert(script).second) continue;
        EXPECT_EQ(NodeSyntaxErrors(script, dir), "") << name;
      }
    }
  }

  void ExpectSoundOutput() {
    EXPECT_EQ(testing_support::BrokenLinksBelow(out), std::vector<std::string>{});
    EXPECT_EQ(testing_support::LeftPlaceholdersBelow(out), std::vector<std::string>{});
    ExpectEveryScriptParses();
  }

  TempDir dir;
  std::string out = dir / "Urlaub 2009/";
  RecordingWindowActions window;
  CProject project;

 private:
  std::string sizes_ = "AB";
  std::int32_t imageCount_ = 0;
};

}  // namespace slideshow_test
