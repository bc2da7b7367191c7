// The control set catalogue read from the CTRL folder's ".config" files.
#include "pages/control_sets.h"

#include "pages/draft_text.h"
#include "platform/file_system.h"
#include "platform/profile.h"

namespace {

std::string EntryText(const std::string& name, std::int32_t width, std::int32_t height) {
  return "Name: " + name + "\nDimension: " + std::to_string(width) + " * " +
         std::to_string(height) + "\nFormat: Graphics Interchange Format (*.gif)";
}

bool IsMagenta(const RGBQUAD& pixel) {
  return pixel.rgbRed == 255 && pixel.rgbGreen == 0 && pixel.rgbBlue == 255;
}

}  // namespace

void AddControlSet(std::vector<ControlSet>& catalogue, const std::string& ctrlFolder,
                   const std::string& configPath) {
  ControlSet set;
  set.name = platform::ReadProfileString(configPath, "CTRL", "DE", "n/a");
  set.number = platform::ReadProfileInt(configPath, "CTRL", "ID", 0);
  set.width = platform::ReadProfileInt(configPath, "CTRL", "SIZEX", 0);
  set.height = platform::ReadProfileInt(configPath, "CTRL", "SIZEY", 0);
  set.text = EntryText(set.name, set.width, set.height);
  set.previewPath = ctrlFolder + ControlSetFolderName(set.number) + "/_gvr.bmp";
  catalogue.push_back(std::move(set));
}

std::vector<ControlSet> ReadControlSetCatalogue(const std::string& ctrlFolder) {
  std::vector<ControlSet> catalogue;
  for (const platform::FolderEntry& entry : platform::ListFolder(ctrlFolder, "*.config")) {
    if (entry.isFolder) continue;
    AddControlSet(catalogue, ctrlFolder, ctrlFolder + entry.name);
  }
  return catalogue;
}

const ControlSet* FindControlSet(const std::vector<ControlSet>& catalogue, std::int32_t number) {
  for (const ControlSet& set : catalogue)
    if (set.number == number) return &set;
  return nullptr;
}

std::string ControlSetFolderName(std::int32_t number) { return ZeroPadded(number, 4); }

std::string ControlSetUrl(std::string_view storageFolder, std::int32_t number) {
  return PageAddress(storageFolder) + "/_ctrl_" + ControlSetFolderName(number) + "/";
}

Bitmap LoadControlSetPreview(const ControlSet& set) {
  if (!platform::IsRegularFile(set.previewPath)) return nullptr;
  Bitmap loaded(FreeImage_Load(FIF_BMP, set.previewPath.c_str(), BMP_DEFAULT));
  if (!loaded) return nullptr;
  Bitmap preview(FreeImage_ConvertTo32Bits(loaded.get()));
  if (!preview) return nullptr;
  const unsigned width = FreeImage_GetWidth(preview.get());
  const unsigned height = FreeImage_GetHeight(preview.get());
  for (unsigned y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<RGBQUAD*>(FreeImage_GetScanLine(preview.get(), static_cast<int>(y)));
    for (unsigned x = 0; x < width; ++x) row[x].rgbReserved = IsMagenta(row[x]) ? 0 : 255;
  }
  return preview;
}
