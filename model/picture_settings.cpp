// The picture functions' settings from the project's values (see picture_settings.h).
#include "model/picture_settings.h"

// Copies the three size boxes, the encoding choices and the watermark options from the job's
// settings one field at a time, and carries the metadata texts along unchanged.
imaging::ConvertSettings ConvertSettingsOf(const JobSettings& settings, const MetadataTexts& texts) {
  imaging::ConvertSettings convert;
  convert.widthA = settings.widthA, convert.heightA = settings.heightA;
  convert.widthB = settings.widthB, convert.heightB = settings.heightB;
  convert.widthC = settings.widthC, convert.heightC = settings.heightC;
  convert.quality = settings.quality;
  convert.formatIndex = settings.formatIndex;
  convert.filterIndex = settings.filterIndex;
  convert.watermarkFile = settings.watermarkFile;
  convert.watermarkTransparency = settings.watermarkTransparency;
  convert.watermarkSize = settings.watermarkSize;
  convert.watermarkPosition = settings.watermarkPosition;
  convert.watermarkOffsetX = settings.watermarkOffsetX;
  convert.watermarkOffsetY = settings.watermarkOffsetY;
  convert.texts = texts;
  return convert;
}

// The initializer is positional, so its order (IPTC, JPEG comment, EXIF, file name) must match the
// member order of imaging::CaptionSources.
imaging::CaptionSources CaptionSourcesOf(const ProjectSettingsValues& values) {
  return {values.captionFromIptc, values.captionFromJpegComment,
          values.captionFromExif, values.captionFromFileName};
}

// Overwrites only the caption and the EXIF texts. The item's size, format and orientation are left
// as they are, so this can refresh an existing item.
void TakePictureTexts(const imaging::PictureFacts& facts, CProjectItem& item) {
  item.caption = facts.caption;
  item.exifDateTime = facts.exifDateTime;
  item.exifFNumber = facts.exifFNumber;
  item.exifFocalLength = facts.exifFocalLength;
  item.exifIsoSpeed = facts.exifIsoSpeed;
  item.exifExposureTime = facts.exifExposureTime;
  item.exifMake = facts.exifMake;
  item.exifModel = facts.exifModel;
}

// Builds a new item from the picture's facts: its dimensions, format name, texts (through
// TakePictureTexts), rotation and both flips.
CProjectItem ItemOf(const imaging::PictureFacts& facts) {
  CProjectItem item;
  item.width = facts.width;
  item.height = facts.height;
  item.formatName = facts.formatName;
  TakePictureTexts(facts, item);
  item.rotation = facts.rotation;
  item.flipHorizontal = facts.flipHorizontal;
  item.flipVertical = facts.flipVertical;
  return item;
}
