// A project of one template of the library, made the way the window makes
// it: the build's resources, a few small pictures with captions (and albums
// where the type has them), the user's own page for the own-page types, and
// a whole run. Shared by the library test and the browser test.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "model/project.h"
#include "support/test_support.h"

namespace testing_support {

// The build's copy of resources/, as the programs beside it read it.
inline std::string Resources() { return std::string(GALVORA_BINARY_DIR) + "/resources/"; }

class SampleProject {
 public:
  // A project of `type` written below `folder`; `ownPage` is the user's page
  // for the own-page types.
  SampleProject(std::int32_t type, const std::string& folder, const std::string& ownPage) : folder_(folder) {
    EnsureFreeImage();
    project.appFolder = std::string(GALVORA_BINARY_DIR) + "/";
    project.configFolder = Resources() + "CONFIG/";
    project.draftsFolder = Resources() + "DRAFTS/";
    project.ctrlFolder = Resources() + "CTRL/";
    project.window = &window_;
    project.SelectProjectType(type);
    project.createPage.projectFolder = folder_ + "projekte/";
    project.createPage.projectName = "Reise 2009";
    std::filesystem::create_directories(folder_ + "projekte");
    std::filesystem::create_directories(folder_ + "fotos");
    project.projectSettings.ownPage = ownPage;
  }

  void AddImage(const std::string& parent, const std::string& caption, int width = 64, int height = 48) {
    const std::string path = folder_ + "fotos/bild" + std::to_string(++pictures_) + ".jpg";
    WritePicture(path, width, height);
    auto item = std::make_unique<CProjectItem>();
    item->filePath = path;
    item->name = path.substr(path.rfind('/') + 1);
    item->parentPath = parent;
    item->caption = caption;
    item->width = width;
    item->height = height;
    project.items.push_back(std::move(item));
  }

  void AddAlbum(const std::string& parent, const std::string& name) {
    auto item = std::make_unique<CProjectItem>();
    item->isAlbum = true;
    item->parentPath = parent;
    item->name = name;
    project.items.push_back(std::move(item));
  }

  // Five pictures at the top; with albums, two more in /Italien and one in
  // the nested /Italien/Rom.
  void AddSamplePictures() {
    AddImage("/", "Morgen am See");
    AddImage("/", "");
    AddImage("/", "Dünen bei Sonnenuntergang", 48, 64);
    AddImage("/", "Abendrot über den Hügeln");
    AddImage("/", "");
    if (!project.albumsAllowed) return;
    AddAlbum("/", "Italien");
    AddImage("/Italien", "Florenz");
    AddAlbum("/Italien", "Rom");
    AddImage("/Italien/Rom", "Kolosseum");
    AddImage("/Italien", "");
  }

  // Starts the run and waits for its end; false when it did not start.
  bool Run() {
    if (project.OnCreateProject().outcome != CProject::CreateResult::Outcome::Started) return false;
    project.WaitForRun();
    return true;
  }

  // The folder the run wrote, ending in "/".
  std::string Output() const { return project.settings.projectPath; }

 private:
  std::string folder_;
  RecordingWindowActions window_;  // outlives the project that points to it
  int pictures_ = 0;

 public:
  CProject project;
};

}  // namespace testing_support
