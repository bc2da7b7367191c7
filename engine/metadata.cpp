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

#include "engine/metadata_limits.h"
#include "engine/text_encoding.h"
#include "model/project.h"

namespace {

// When the project's JPEG comment or IPTC caption setting is exactly this text, each picture's own
// caption is written in its place.
constexpr const char* kImageCaption = "<IMAGE>";

// FreeImage_TagToString renders into one buffer shared by all threads.
std::mutex tagRenderingMutex;

// Text made only of blanks, or empty text, gives an empty string.
std::string Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

FITAG* FindTag(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key) {
  FITAG* tag = nullptr;
  FreeImage_GetMetadata(model, dib, key, &tag);
  return tag;
}

// The raw value of a text tag up to its first zero byte, as UTF-8.
std::optional<std::string> TagText(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key) {
  // A missing tag gives nullopt, while a tag with no value gives an empty string, which still
  // counts as found for the caption search.
  FITAG* tag = FindTag(dib, model, key);
  if (!tag) return std::nullopt;
  const auto* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
  if (!value) return std::string();
  // strnlen is bounded by the tag's length, so a value without a zero byte is not read past its
  // end.
  return engine::ToUtf8(std::string_view(value, strnlen(value, FreeImage_GetTagLength(tag))));
}

std::string RenderedTag(FIBITMAP* dib, FREE_IMAGE_MDMODEL model, const char* key) {
  FITAG* tag = FindTag(dib, model, key);
  if (!tag) return {};
  // The lock covers only the rendering and the copy into the returned string, which must be made
  // before another thread can overwrite the shared buffer.
  std::lock_guard lock(tagRenderingMutex);
  const char* rendered = FreeImage_TagToString(model, tag, nullptr);
  return rendered ? engine::ToUtf8(rendered) : std::string();
}

void SetTextTag(FREE_IMAGE_MDMODEL model, FIBITMAP* dib, const char* key, const std::string& text) {
  const Tag tag(FreeImage_CreateTag());
  if (!tag) return;
  // "abc" gives length and count 4, since FIDT_ASCII counts the zero byte.
  const auto length = static_cast<DWORD>(text.size() + 1);  // the terminating zero belongs to the value
  FreeImage_SetTagKey(tag.get(), key);
  FreeImage_SetTagType(tag.get(), FIDT_ASCII);
  FreeImage_SetTagLength(tag.get(), length);
  FreeImage_SetTagCount(tag.get(), length);
  FreeImage_SetTagValue(tag.get(), text.c_str());
  FreeImage_SetMetadata(model, dib, key, tag.get());
}

struct IptcText {
  const char* key;
  std::string text;
};

}  // namespace

void CProject::ReadImageMetadata(FIBITMAP* dib, const std::string& filePath, CProjectItem& item) const {
  std::string caption;
  // Only the first source that yields a non-blank caption is used. A tag that is found but not
  // wanted leaves the caption empty, so the next source is still tried, in this order: IPTC, then
  // JPEG comment, then EXIF.
  const auto take = [&](bool wanted, FREE_IMAGE_MDMODEL model, const char* key) {
    if (!caption.empty()) return;
    const std::optional<std::string> text = TagText(dib, model, key);
    if (text && wanted) caption = Trim(*text);
  };
  take(projectSettings.captionFromIptc, FIMD_IPTC, "Caption-Abstract");
  take(projectSettings.captionFromJpegComment, FIMD_COMMENTS, "Comment");
  take(projectSettings.captionFromExif, FIMD_EXIF_MAIN, "ImageDescription");
  std::error_code error;
  // When enabled, the file's stem replaces any caption taken from the tags. The error_code
  // overload makes a failed check count as "not there" instead of throwing.
  if (projectSettings.captionFromFileName && std::filesystem::exists(filePath, error)) {
    caption = engine::ToUtf8(std::filesystem::path(filePath).stem().string());
  }
  item.caption = caption;

  // Each EXIF text is empty when the tag is absent.
  item.exifDateTime = RenderedTag(dib, FIMD_EXIF_MAIN, "DateTime");
  item.exifModel = RenderedTag(dib, FIMD_EXIF_MAIN, "Model");
  item.exifMake = RenderedTag(dib, FIMD_EXIF_MAIN, "Make");
  item.exifExposureTime = RenderedTag(dib, FIMD_EXIF_EXIF, "ExposureTime");
  item.exifIsoSpeed = RenderedTag(dib, FIMD_EXIF_EXIF, "ISOSpeedRatings");
  item.exifFocalLength = RenderedTag(dib, FIMD_EXIF_EXIF, "FocalLength");
  item.exifFNumber = RenderedTag(dib, FIMD_EXIF_EXIF, "FNumber");
}

engine::MetadataTexts engine::MetadataTextsFor(const CProject& project, const std::string& caption) {
  MetadataTexts texts;
  // An empty project comment writes no comment at all, not an empty one.
  if (!project.jpegComment.empty()) {
    texts.comment = project.jpegComment == kImageCaption ? caption : project.jpegComment;
    texts.hasComment = true;
  }
  if (!project.iptcCaption.empty()) {
    texts.iptc.emplace_back("Caption-Abstract", project.iptcCaption == kImageCaption ? caption : project.iptcCaption);
  }
  if (!project.iptcTitle.empty()) texts.iptc.emplace_back("ObjectName", project.iptcTitle);
  if (!project.iptcAuthor.empty()) texts.iptc.emplace_back("By-line", project.iptcAuthor);
  if (!project.iptcCopyright.empty()) texts.iptc.emplace_back("CopyrightNotice", project.iptcCopyright);
  // This entry is always added, so the IPTC list is never empty.
  texts.iptc.emplace_back("OriginatingProgram", CProject::kOriginatingProgram);
  // Both fits are done before the results are combined, so the comment is trimmed even when the
  // IPTC values were already cut.
  const bool iptcCut = engine::FitIptcValues(texts.iptc);
  const bool commentCut = engine::FitComment(texts.comment);
  texts.cut = iptcCut || commentCut;
  return texts;
}

CProject::IptcEncoding CProject::WriteMetadata(FIBITMAP* dib, const std::string& caption) const {
  const engine::MetadataTexts texts = engine::MetadataTextsFor(*this, caption);
  if (texts.hasComment) SetCommentText(dib, "Comment", texts.comment);

  std::vector<IptcText> iptc;
  // The key pointers point into `texts`, which stays alive until this function returns.
  for (const auto& [key, text] : texts.iptc) iptc.push_back({key.c_str(), text});

  // One encoding for the whole record: Windows-1252 if every text fits.
  std::vector<std::string> encoded;
  for (const IptcText& entry : iptc) {
    std::optional<std::string> text = engine::Utf8ToWindows1252(entry.text);
    // The first text that Windows-1252 cannot hold stops the conversion. With three texts and a
    // failing second one, `encoded` holds 1 entry, so all three are written as UTF-8.
    if (!text) break;
    encoded.push_back(std::move(*text));
  }
  const bool windows1252 = encoded.size() == iptc.size();
  for (std::size_t i = 0; i < iptc.size(); ++i) {
    SetIptcText(dib, iptc[i].key, windows1252 ? encoded[i] : iptc[i].text);
  }
  return windows1252 ? IptcEncoding::Windows1252 : IptcEncoding::Utf8;
}

void CProject::SetIptcText(FIBITMAP* dib, const char* key, const std::string& text) {
  SetTextTag(FIMD_IPTC, dib, key, text);
}

void CProject::SetCommentText(FIBITMAP* dib, const char* key, const std::string& text) {
  SetTextTag(FIMD_COMMENTS, dib, key, text);
}

bool engine::MetadataCutInRun(const CProject& project) {
  // Format index 0 is JPEG. The project-wide texts are checked first with an empty caption, then
  // with each image's own caption.
  if (project.settings.formatIndex != 0) return false;  // only JPEGs carry the texts
  if (MetadataTextsFor(project, "").cut) return true;
  return std::any_of(project.items.begin(), project.items.end(), [&](const auto& item) {
    return !item->isAlbum && MetadataTextsFor(project, item->caption).cut;
  });
}
