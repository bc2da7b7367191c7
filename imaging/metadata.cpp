// Image metadata: the caption and EXIF texts read when a picture is imported,
// and the comment and IPTC tags written into every JPEG a run produces.
// FreeImage names the IPTC datasets 2:120 and 2:80 "Caption-Abstract" and
// "By-line"; other spellings create a junk dataset.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/metadata.h"
#include "imaging/metadata_limits.h"
#include "imaging/text_encoding.h"
#include "platform/ascii_text.h"

namespace imaging {
namespace {

// FreeImage_TagToString renders into one buffer shared by all threads.
std::mutex tagRenderingMutex;

FITAG* FindTag(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key) {
  FITAG* tag = nullptr;
  FreeImage_GetMetadata(model, dib, key, &tag);
  return tag;
}

// The raw value of a text tag up to its first zero byte, as UTF-8.
std::optional<std::string> TagText(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key) {
  FITAG* tag = FindTag(dib, model, key);
  if (!tag) return std::nullopt;
  const auto* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
  if (!value) return std::string();
  return ToUtf8(std::string_view(value, strnlen(value, FreeImage_GetTagLength(tag))));
}

std::string RenderedTag(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key) {
  FITAG* tag = FindTag(dib, model, key);
  if (!tag) return {};
  std::lock_guard lock(tagRenderingMutex);
  const char* rendered = FreeImage_TagToString(model, tag, nullptr);
  return rendered ? ToUtf8(rendered) : std::string();
}

void SetTextTag(FREE_IMAGE_MDMODEL model, FIBITMAP* dib, const char* key, const std::string& text) {
  const Tag tag(FreeImage_CreateTag());
  if (!tag) return;
  const auto length = static_cast<DWORD>(text.size() + 1);  // the terminating zero belongs to the value
  FreeImage_SetTagKey(tag.get(), key);
  FreeImage_SetTagType(tag.get(), FIDT_ASCII);
  FreeImage_SetTagLength(tag.get(), length);
  FreeImage_SetTagCount(tag.get(), length);
  FreeImage_SetTagValue(tag.get(), text.c_str());
  FreeImage_SetMetadata(model, dib, key, tag.get());
}

// The time the picture was taken: the main directory's DateTime, which
// most cameras write; scanners and editors often keep only the original or
// the digitised time in the EXIF directory.
std::string DateTaken(FIBITMAP* dib) {
  for (const char* key : {"DateTime", "DateTimeOriginal", "DateTimeDigitized"}) {
    const FREE_IMAGE_MDMODEL model = std::strcmp(key, "DateTime") == 0 ? FIMD_EXIF_MAIN : FIMD_EXIF_EXIF;
    std::string date = RenderedTag(dib, model, key);
    if (!date.empty()) return date;
  }
  return {};
}

struct IptcText {
  const char* key;
  std::string text;
};

}  // namespace

void ReadPictureTexts(FIBITMAP* dib, const std::string& filePath, const CaptionSources& sources,
                      PictureFacts& item) {
  std::string caption;
  const auto take = [&](bool wanted, FREE_IMAGE_MDMODEL model, const char* key) {
    if (!caption.empty()) return;
    const std::optional<std::string> text = TagText(dib, model, key);
    if (text && wanted) caption = std::string(platform::TrimBlanks(*text));
  };
  take(sources.iptc, FIMD_IPTC, "Caption-Abstract");
  take(sources.jpegComment, FIMD_COMMENTS, "Comment");
  take(sources.exif, FIMD_EXIF_MAIN, "ImageDescription");
  std::error_code error;
  if (sources.fileName && std::filesystem::exists(filePath, error)) {
    caption = ToUtf8(std::filesystem::path(filePath).stem().string());
  }
  item.caption = caption;

  item.exifDateTime = DateTaken(dib);
  item.exifModel = RenderedTag(dib, FIMD_EXIF_MAIN, "Model");
  item.exifMake = RenderedTag(dib, FIMD_EXIF_MAIN, "Make");
  item.exifExposureTime = RenderedTag(dib, FIMD_EXIF_EXIF, "ExposureTime");
  item.exifIsoSpeed = RenderedTag(dib, FIMD_EXIF_EXIF, "ISOSpeedRatings");
  item.exifFocalLength = RenderedTag(dib, FIMD_EXIF_EXIF, "FocalLength");
  item.exifFNumber = RenderedTag(dib, FIMD_EXIF_EXIF, "FNumber");
}

JpegTexts JpegTextsFor(const MetadataTexts& given, const std::string& caption) {
  JpegTexts texts;
  if (!given.jpegComment.empty()) {
    texts.comment = TakesImageCaption(given.jpegComment) ? caption : given.jpegComment;
    texts.hasComment = true;
  }
  if (!given.caption.empty()) {
    texts.iptc.emplace_back("Caption-Abstract", TakesImageCaption(given.caption) ? caption : given.caption);
  }
  if (!given.title.empty()) texts.iptc.emplace_back("ObjectName", given.title);
  if (!given.author.empty()) texts.iptc.emplace_back("By-line", given.author);
  if (!given.copyright.empty()) texts.iptc.emplace_back("CopyrightNotice", given.copyright);
  texts.iptc.emplace_back("OriginatingProgram", kOriginatingProgram);
  const bool iptcCut = FitIptcValues(texts.iptc);
  const bool commentCut = FitComment(texts.comment);
  texts.cut = iptcCut || commentCut;
  return texts;
}

IptcEncoding WriteMetadata(FIBITMAP* dib, const std::string& caption, const MetadataTexts& given) {
  const JpegTexts texts = JpegTextsFor(given, caption);
  if (texts.hasComment) SetCommentText(dib, "Comment", texts.comment);

  std::vector<IptcText> iptc;
  for (const auto& [key, text] : texts.iptc) iptc.push_back({key.c_str(), text});

  // One encoding for the whole record: Windows-1252 if every text fits.
  std::vector<std::string> encoded;
  for (const IptcText& entry : iptc) {
    std::optional<std::string> text = Utf8ToWindows1252(entry.text);
    if (!text) break;
    encoded.push_back(std::move(*text));
  }
  const bool windows1252 = encoded.size() == iptc.size();
  for (std::size_t i = 0; i < iptc.size(); ++i) {
    SetIptcText(dib, iptc[i].key, windows1252 ? encoded[i] : iptc[i].text);
  }
  return windows1252 ? IptcEncoding::Windows1252 : IptcEncoding::Utf8;
}

void SetIptcText(FIBITMAP* dib, const char* key, const std::string& text) {
  SetTextTag(FIMD_IPTC, dib, key, text);
}

void SetCommentText(FIBITMAP* dib, const char* key, const std::string& text) {
  SetTextTag(FIMD_COMMENTS, dib, key, text);
}

}  // namespace imaging
