// How output pictures are named, for the run that writes them and for the list
// that shows them beforehand.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/project.h"

namespace engine {

// "jpg", "png", "bmp", "tif", "gif" for formatIndex 0 to 4; empty otherwise.
std::string_view OutputExtension(std::int32_t formatIndex);

// The output format's name as the create page's list shows it; empty for an
// unknown index.
std::string_view OutputFormatName(std::int32_t formatIndex);

// The number of an image in its file name: at least five digits.
std::string ImageNumber(std::int32_t number);

// One picture of one image at one size.
struct OutputName {
  std::string filePath;  // below the images folder, inside the album's folder
  std::string address;   // relative to the output folder, with "/"
};

// `imagesFolder` ends with "/"; `parentPath` is the album path of the image.
OutputName NameOutputFile(const std::string& imagesFolder, const std::string& storageFolder,
                          const std::string& parentPath, const std::string& fileName);

// The file name of the picture of image `number` at one size: its prefix and
// number, or, when the sources' names are kept, the kept name, which the job's
// first size takes as it is and each further size with its prefix before it,
// so that the sizes do not meet in one folder.
std::string PictureFileName(const std::vector<std::string>& keptNames, std::int32_t number,
                            const std::string& prefix, std::string_view extension, bool firstSize);

// Whether the size named "A", "B" or "C" is the job's first: the first with a
// width. It stays the first when the sizes are made one at a time.
bool IsFirstSize(const JobSettings& settings, std::string_view sizeName);

// The folder of an album below the images folder: its path without the
// leading "/", or empty for the top album.
std::string AlbumFolder(const std::string& albumPath);

struct OutputListColumn {
  std::string_view title;
  int width;  // pixels
};

inline constexpr std::array<OutputListColumn, 6> kOutputListColumns = {{
    {"Input-File", 200},
    {"Input-Format", 200},
    {"Output-File", 100},
    {"Output-Format", 200},
    {"Folder", 200},
    {"Status", 100},
}};

// What the plan says of each row's picture (`storageFolder` as the job names
// it); New for a picture the plan does not name.
std::vector<FileState> PlannedStatesOf(const std::vector<CProject::OutputListRow>& rows,
                                       const std::vector<PlannedFile>& plan, const std::string& storageFolder);

}  // namespace engine
