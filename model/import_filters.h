// The type filters of the image import: the add-folder dialog's list (in this
// order) and the filter text of the add-files dialog.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/source_formats.h"  // kRawExtensions

struct ImportTypeFilter {
  std::string_view entry;                        // the text shown in the list
  std::span<const std::string_view> extensions;  // lower case, with the dot
};

inline constexpr std::string_view kAllImageExtensions[] = {
    ".jpg",  ".jpeg", ".jif", ".jpe", ".gif", ".bmp", ".png", ".tif", ".tiff", ".psd", ".heic", ".heif", ".hif",
    ".avif", ".webp", ".dng", ".cr2", ".cr3", ".crw", ".nef", ".nrw", ".arw", ".srf", ".sr2",  ".orf",  ".rw2",
    ".raf",  ".pef",  ".srw", ".x3f", ".3fr", ".erf", ".kdc", ".dcr", ".mrw", ".mos", ".iiq", ".rwl",  ".mef"};
inline constexpr std::string_view kJpegExtensions[] = {".jpg", ".jpeg", ".jif", ".jpe"};
inline constexpr std::string_view kGifExtensions[] = {".gif"};
inline constexpr std::string_view kBmpExtensions[] = {".bmp"};
inline constexpr std::string_view kPngExtensions[] = {".png"};
inline constexpr std::string_view kTiffExtensions[] = {".tif", ".tiff"};
inline constexpr std::string_view kPsdExtensions[] = {".psd"};
inline constexpr std::string_view kHeifExtensions[] = {".heic", ".heif", ".hif"};
inline constexpr std::string_view kAvifExtensions[] = {".avif"};
inline constexpr std::string_view kWebpExtensions[] = {".webp"};
// The first seven rows are the classic ones; the formats of today's phones
// and cameras follow, so that a row's number keeps its meaning.
inline constexpr std::array<ImportTypeFilter, 11> kImportTypeFilters = {{
    {"All Image Formats", kAllImageExtensions},
    {"JPEG Image Format (*.jpg,*.jpeg,*.jif,*.jpe)", kJpegExtensions},
    {"Graphics Interchange Format (*.gif)", kGifExtensions},
    {"Windows Bitmap (*.bmp)", kBmpExtensions},
    {"Portable Network Graphics (*.png)", kPngExtensions},
    {"Tagged Image File Format (*.tif,*.tiff)", kTiffExtensions},
    {"Adobe Photoshop (*.psd)", kPsdExtensions},
    {"High Efficiency Image File Format (*.heic,*.heif,*.hif)", kHeifExtensions},
    {"AV1 Image File Format (*.avif)", kAvifExtensions},
    {"WebP Image Format (*.webp)", kWebpExtensions},
    {"Camera RAW (*.dng,*.cr2,*.cr3,*.nef,*.arw,*.orf,*.rw2,*.raf,*.pef,...)", kRawExtensions},
}};

// The add-files dialog's filter: entry text and patterns, pairs separated by "|".
#define GALVORA_RAW_PATTERNS                                                                                   \
  "*.dng;*.cr2;*.cr3;*.crw;*.nef;*.nrw;*.arw;*.srf;*.sr2;*.orf;*.rw2;*.raf;*.pef;*.srw;*.x3f;*.3fr;*.erf;*.kdc;" \
  "*.dcr;*.mrw;*.mos;*.iiq;*.rwl;*.mef"
inline constexpr std::string_view kImportFileDialogFilter =
    "All Image Formats|*.jpg;*.jpeg;*.jif;*.jpe;*.gif;*.bmp;*.png;*.tif;*.tiff;*.psd;*.heic;*.heif;*.hif;*.avif;"
    "*.webp;" GALVORA_RAW_PATTERNS "|"
    "JPEG Image Format (*.jpg,*.jpeg,*.jif,*.jpe)|*.jpg;*.jpeg;*.jif;*.jpe|"
    "Graphics Interchange Format (*.gif)|*.gif|Windows Bitmap (*.bmp)|*.bmp|"
    "Portable Network Graphics (*.png)|*.png|Tagged Image File Format (*.tif,*.tiff)|*.tif;*.tiff|"
    "Adobe Photoshop (*.psd)|*.psd|"
    "High Efficiency Image File Format (*.heic,*.heif,*.hif)|*.heic;*.heif;*.hif|"
    "AV1 Image File Format (*.avif)|*.avif|WebP Image Format (*.webp)|*.webp|"
    "Camera RAW (*.dng,*.cr2,*.cr3,*.nef,*.arw,*.orf,*.rw2,*.raf,*.pef,...)|" GALVORA_RAW_PATTERNS "||";
#undef GALVORA_RAW_PATTERNS

// The extension list of filter row `index`; a row outside the table counts as row 0.
std::vector<std::string> ImportFilterExtensions(int index);

// Whether `fileName` ends with one of `extensions`, ignoring the case of ASCII letters.
bool HasImportExtension(std::string_view fileName, const std::vector<std::string>& extensions);
