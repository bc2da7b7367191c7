// The names under which a project file keeps the page values: one table per
// kind of value, shared by the writer and the reader so that both always agree.
// The names are those of the values' fields (and of JobSettings).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "model/page_values.h"
#include "model/project.h"
#include "model/project_item.h"

namespace project_file {

// Sections and keys of the file.
inline constexpr const char* kFormatKey = "format";
inline constexpr const char* kVersionKey = "version";
inline constexpr const char* kProjectTypeKey = "projectType";
inline constexpr const char* kCreatePageKey = "createPage";
inline constexpr const char* kImageSettingsKey = "imageSettings";
inline constexpr const char* kProjectSettingsKey = "projectSettings";
inline constexpr const char* kMetadataKey = "metadata";
inline constexpr const char* kControlSetKey = "controlSet";
inline constexpr const char* kItemsKey = "items";
inline constexpr const char* kPublishKey = "publishTo";
// A stored path: as given, and relative to the project file's folder.
inline constexpr const char* kPathKey = "path";
inline constexpr const char* kRelativeKey = "relative";

// The numeric values with a range (kNumericRanges) belong to the image settings
// page up to watermarkOffsetY, the rest to the project settings page.
inline bool IsImageSettingsField(NumericField field) {
  return static_cast<int>(field) <= static_cast<int>(NumericField::watermarkOffsetY);
}

template <class Values>
struct TextField {
  std::string_view key;
  std::string Values::*member;
};

template <class Values>
struct BoolField {
  std::string_view key;
  bool Values::*member;
};

template <class Values>
struct IndexField {
  std::string_view key;
  std::int32_t Values::*member;
  std::int32_t count;  // valid values are 0 .. count - 1
};

inline constexpr std::array<TextField<ImageSettingsValues>, 4> kImageTexts = {{
    {"prefixA", &ImageSettingsValues::prefixA},
    {"prefixB", &ImageSettingsValues::prefixB},
    {"prefixC", &ImageSettingsValues::prefixC},
    {"storageFolder", &ImageSettingsValues::storageFolder},
}};

inline constexpr std::array<IndexField<ImageSettingsValues>, 3> kImageIndexes = {{
    {"filterIndex", &ImageSettingsValues::filterIndex, static_cast<std::int32_t>(kFilterNames.size())},
    {"formatIndex", &ImageSettingsValues::formatIndex, static_cast<std::int32_t>(kFormatNames.size())},
    {"watermarkPosition", &ImageSettingsValues::watermarkPosition,
     static_cast<std::int32_t>(kWatermarkPositions.size())},
}};

// The entry each size row's preset list shows ("(Benutzer)", "640 x 480", ...).
struct PresetField {
  std::string_view key;
  SizeRow row;
};
inline constexpr std::array<PresetField, 3> kPresets = {{
    {"presetA", SizeRow::A}, {"presetB", SizeRow::B}, {"presetC", SizeRow::C}}};

inline constexpr std::string_view kWatermarkFileKey = "watermarkFile";
inline constexpr std::string_view kKeepNamesKey = "keepNames";
inline constexpr std::string_view kOwnPageKey = "ownPage";

inline constexpr std::array<BoolField<ProjectSettingsValues>, 6> kProjectBools = {{
    {"captionFromIptc", &ProjectSettingsValues::captionFromIptc},
    {"captionFromJpegComment", &ProjectSettingsValues::captionFromJpegComment},
    {"captionFromExif", &ProjectSettingsValues::captionFromExif},
    {"captionFromFileName", &ProjectSettingsValues::captionFromFileName},
    {"fadeEffect", &ProjectSettingsValues::fadeEffect},
    {"noJavaScript", &ProjectSettingsValues::noJavaScript},
}};

inline constexpr std::array<TextField<ProjectSettingsValues>, 6> kProjectTexts = {{
    {"backgroundColor", &ProjectSettingsValues::backgroundColor},
    {"borderColor", &ProjectSettingsValues::borderColor},
    {"fontFace", &ProjectSettingsValues::fontFace},
    {"textColor", &ProjectSettingsValues::textColor},
    {"linkColor", &ProjectSettingsValues::linkColor},
    {"textSize", &ProjectSettingsValues::textSize},
}};

inline constexpr std::string_view kProjectFolderKey = "projectFolder";
inline constexpr std::string_view kProjectNameKey = "projectName";

inline constexpr std::array<TextField<CProject>, 5> kMetadataTexts = {{
    {"iptcTitle", &CProject::iptcTitle},
    {"iptcCaption", &CProject::iptcCaption},
    {"iptcAuthor", &CProject::iptcAuthor},
    {"iptcCopyright", &CProject::iptcCopyright},
    {"jpegComment", &CProject::jpegComment},
}};

// What an item keeps besides its paths and marks: the texts the import read.
inline constexpr std::array<TextField<CProjectItem>, 11> kItemTexts = {{
    {"name", &CProjectItem::name},
    {"parentPath", &CProjectItem::parentPath},
    {"caption", &CProjectItem::caption},
    {"formatName", &CProjectItem::formatName},
    {"exifDateTime", &CProjectItem::exifDateTime},
    {"exifFNumber", &CProjectItem::exifFNumber},
    {"exifFocalLength", &CProjectItem::exifFocalLength},
    {"exifIsoSpeed", &CProjectItem::exifIsoSpeed},
    {"exifExposureTime", &CProjectItem::exifExposureTime},
    {"exifMake", &CProjectItem::exifMake},
    {"exifModel", &CProjectItem::exifModel},
}};

inline constexpr std::string_view kIsAlbumKey = "isAlbum";
inline constexpr std::string_view kFilePathKey = "filePath";

// Pixel sizes of the source picture as the import found them.
inline constexpr std::array<std::pair<std::string_view, std::int32_t CProjectItem::*>, 2> kItemSizes = {{
    {"width", &CProjectItem::width}, {"height", &CProjectItem::height}}};
inline constexpr std::string_view kRotationKey = "rotation";
inline constexpr std::array<BoolField<CProjectItem>, 2> kItemFlips = {{
    {"flipHorizontal", &CProjectItem::flipHorizontal},
    {"flipVertical", &CProjectItem::flipVertical},
}};

}  // namespace project_file
