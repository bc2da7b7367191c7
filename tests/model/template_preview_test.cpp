// The project page's preview: temp.html from the frame draft, the information
// pages, and a page that names a missing file instead of an empty one.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/project.h"
#include "platform/file_system.h"
#include "support/test_support.h"

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class TemplatePreview : public ::testing::Test {
 protected:
  TemplatePreview() {
    // A program folder with a blank, "#" and an umlaut: the picture address must survive them.
    project.appFolder = dir / "Pro gramm #1 Ä/";
    std::filesystem::create_directories(project.appFolder + "resources/DE");
    std::filesystem::create_directories(project.appFolder + "resources/IMAGES");
    project.dataFolder = dir / "data/";
    platform::CreateFolder(project.dataFolder);
    project.templateName = "Klassisch & <neu>";
  }
  std::string De(const std::string& name) const { return project.appFolder + "resources/DE/" + name; }
  std::string Images(const std::string& name) const { return project.appFolder + "resources/IMAGES/" + name; }

  TempDir dir;
  CProject project;
};

TEST_F(TemplatePreview, FillsNamePictureAndBackgroundIntoTempHtml) {
  WriteBytes(De("draft.html"),
             "<title>##DRAFT##</title><body style=\"background:url(../IMAGES/tback.png)\">"
             "<img src=\"##IMAGE##\"><h1>##DRAFT##</h1></body>\n");
  WriteBytes(Images("1001.jpg"), "jpeg");
  const std::string path = project.BuildTemplatePreview(1001);
  ASSERT_EQ(path, project.dataFolder + "temp.html");
  const std::string prefix = "file://" + dir.path() + "Pro%20gramm%20%231%20%C3%84/resources/IMAGES/";
  EXPECT_EQ(ReadBytes(path), "<title>Klassisch & <neu></title><body style=\"background:url(" + prefix +
                                 "tback.png)\"><img src=\"" + prefix + "1001.jpg\"><h1>Klassisch & <neu></h1></body>\r\n");
  const ProjectPreview preview = project.PreviewOf(1001);
  EXPECT_EQ(preview.path, path);
  EXPECT_TRUE(preview.html.empty());
}

TEST_F(TemplatePreview, InformationPagesForGroupsOwnPagesBatchAndRoot) {
  for (int n : {0, 1000, 2000, 2001, 2002, 2003, 3000, 3001, 7000}) {
    WriteBytes(De(std::to_string(n) + ".html"), "info");
    const ProjectPreview preview = project.PreviewOf(n);
    EXPECT_EQ(preview.path, De(std::to_string(n) + ".html")) << n;
  }
  EXPECT_FALSE(std::filesystem::exists(project.dataFolder + "temp.html"));
}

TEST_F(TemplatePreview, MissingFilesAreNamedInThePreview) {
  const struct {
    int type;
    bool draft;
    std::string missing;
  } cases[] = {
      {4000, true, "resources/DE/4000.html"},       // information page of a group
      {1001, false, "resources/DE/draft.html"},     // the frame
      {1001, true, "resources/IMAGES/1001.jpg"},    // the sample picture
  };
  for (const auto& c : cases) {
    std::filesystem::remove(De("draft.html"));
    if (c.draft) WriteBytes(De("draft.html"), "<body><h1>##DRAFT##</h1></body>");
    const ProjectPreview preview = project.PreviewOf(c.type);
    const std::string shown = preview.path.empty() ? preview.html : ReadBytes(preview.path);
    EXPECT_NE(shown.find(c.missing), std::string::npos) << c.missing << "\n" << shown;
    EXPECT_NE(shown.find("fehlt"), std::string::npos) << shown;
  }
}

TEST_F(TemplatePreview, UnwritableTempHtmlStillGivesThePage) {
  WriteBytes(De("draft.html"), "<h1>##DRAFT##</h1>");
  project.dataFolder = dir / "no such folder/";
  EXPECT_EQ(project.BuildTemplatePreview(1001), "");
  const ProjectPreview preview = project.PreviewOf(1001);
  EXPECT_TRUE(preview.path.empty());
  EXPECT_NE(preview.html.find("<h1>Klassisch & <neu></h1>"), std::string::npos);
}

}  // namespace
