// The type filters of the image import: the add-folder dialog's list (in this
// order) and the filter text of the add-files dialog.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ImportTypeFilter {
  std::string_view entry;                        // the text shown in the list
  std::span<const std::string_view> extensions;  // lower case, with the dot
};

inline constexpr std::string_view kAllImageExtensions[] = {".jpg", ".jpeg", ".jif", ".jpe",  ".gif",
                                                           ".bmp", ".png",  ".tif", ".tiff", ".psd"};
inline constexpr std::string_view kJpegExtensions[] = {".jpg", ".jpeg", ".jif", ".jpe"};
inline constexpr std::string_view kGifExtensions[] = {".gif"};
inline constexpr std::string_view kBmpExtensions[] = {".bmp"};
inline constexpr std::string_view kPngExtensions[] = {".png"};
inline constexpr std::string_view kTiffExtensions[] = {".tif", ".tiff"};
inline constexpr std::string_view kPsdExtensions[] = {".psd"};

inline constexpr std::array<ImportTypeFilter, 7> kImportTypeFilters = {{
    {"All Image Formats", kAllImageExtensions},
    {"JPEG Image Format (*.jpg,*.jpeg,*.jif,*.jpe)", kJpegExtensions},
    {"Graphics Interchange Format (*.gif)", kGifExtensions},
    {"Windows Bitmap (*.bmp)", kBmpExtensions},
    {"Portable Network Graphics (*.png)", kPngExtensions},
    {"Tagged Image File Format (*.tif,*.tiff)", kTiffExtensions},
    {"Adobe Photoshop (*.psd)", kPsdExtensions},
}};

// The add-files dialog's filter: entry text and patterns, pairs separated by "|".
inline constexpr std::string_view kImportFileDialogFilter =
    "All Image Formats|*.jpg;*.jpeg;*.jif;*.jpe;*.gif;*.bmp;*.png;*.tif;*.tiff;*.psd|"
    "JPEG Image Format (*.jpg,*.jpeg,*.jif,*.jpe)|*.jpg;*.jpeg;*.jif;*.jpe|"
    "Graphics Interchange Format (*.gif)|*.gif|Windows Bitmap (*.bmp)|*.bmp|"
    "Portable Network Graphics (*.png)|*.png|Tagged Image File Format (*.tif,*.tiff)|*.tif;*.tiff|"
    "Adobe Photoshop (*.psd)|*.psd||";

// The extension list of filter row `index`; a row outside the table counts as row 0.
std::vector<std::string> ImportFilterExtensions(int index);

// Whether `fileName` ends with one of `extensions`, ignoring the case of ASCII letters.
bool HasImportExtension(std::string_view fileName, const std::vector<std::string>& extensions);
