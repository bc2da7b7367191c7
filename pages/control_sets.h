// The control sets: families of navigation buttons for the own-page types.
// Each set is described by a ".config" file in the CTRL folder and keeps its
// pictures in a folder named by its four-digit number. The own-template dialog
// lists them; the CLI checks a set number against the same catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/bitmap.h"

// The set chosen whenever the own-template dialog opens.
inline constexpr std::int32_t kDefaultControlSet = 101;

struct ControlSet {
  std::string name;          // [CTRL] DE, "n/a" when missing
  std::int32_t number = 0;   // [CTRL] ID
  std::int32_t width = 0;    // [CTRL] SIZEX, shown only
  std::int32_t height = 0;   // [CTRL] SIZEY, shown only
  std::string text;          // the list entry's three lines
  std::string previewPath;   // "<ctrlFolder>0101/_gvr.bmp"
};

// Appends the set that the ".config" file at `configPath` describes.
void AddControlSet(std::vector<ControlSet>& catalogue, const std::string& ctrlFolder,
                   const std::string& configPath);

// Every "*.config" file of `ctrlFolder`, in listing order.
std::vector<ControlSet> ReadControlSetCatalogue(const std::string& ctrlFolder);

// The first entry with `number`, or null.
const ControlSet* FindControlSet(const std::vector<ControlSet>& catalogue, std::int32_t number);

// "0101": the name of a set's folder below the CTRL folder and in the output.
std::string ControlSetFolderName(std::int32_t number);

// "images/_ctrl_0101/": the prefix of a button picture's address in a page.
std::string ControlSetUrl(std::string_view storageFolder, std::int32_t number);

// The set's preview as 32 bits with its magenta pixels (255, 0, 255) fully
// transparent; null when the picture cannot be loaded.
Bitmap LoadControlSetPreview(const ControlSet& set);
