// Small projects made by code for the run's tests: albums and images appended
// to `items` as an import would leave them, with real picture files.
#pragma once

#include <memory>
#include <string>

#include "model/project.h"
#include "support/test_support.h"

namespace engine_fixture {

inline CProjectItem& AddAlbumItem(CProject& project, const std::string& parentPath,
                                  const std::string& name) {
  auto album = std::make_unique<CProjectItem>();
  album->isAlbum = true;
  album->name = name;
  album->parentPath = parentPath;
  project.items.push_back(std::move(album));
  return *project.items.back();
}

// An image item for `filePath`; the file is written only when `write` is set.
inline CProjectItem& AddImageItem(CProject& project, const std::string& parentPath,
                                  const std::string& filePath, int width = 64, int height = 48,
                                  bool write = true) {
  if (write) testing_support::WritePicture(filePath, width, height);
  auto image = std::make_unique<CProjectItem>();
  image->filePath = filePath;
  image->name = filePath.substr(filePath.rfind('/') + 1);
  image->parentPath = parentPath;
  image->width = width;
  image->height = height;
  image->formatName = "JPEG Image Format";
  project.items.push_back(std::move(image));
  return *project.items.back();
}

// A project of `type` that writes below `projectFolder` + "run/", size A only.
inline void PrepareRun(CProject& project, const std::string& projectFolder, std::int32_t type,
                       std::int32_t widthA = 32, std::int32_t heightA = 24) {
  project.projectType = type;
  project.appFolder = "/opt/galvora/";
  project.imageSettings.widthA = widthA;
  project.imageSettings.heightA = heightA;
  project.imageSettings.quality = 75;
  project.createPage.projectFolder = projectFolder;
  project.createPage.projectName = "run";
}

}  // namespace engine_fixture
