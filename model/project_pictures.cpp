// The project's picture operations: each hands the project's settings to the
// free functions of imaging/ and puts what went wrong into the report.
#include "imaging/convert_picture.h"
#include "imaging/source_image.h"
#include "imaging/thumbnail.h"
#include "model/picture_settings.h"
#include "model/project.h"

// Builds the watermark pictures once into `watermarks`, which ConvertPicture then passes to every
// conversion. Problems met while preparing are moved into the report. The result is the `loaded`
// flag of what was prepared.
bool CProject::PrepareWatermark() {
  std::vector<ReportEntry> problems;
  watermarks = imaging::PrepareWatermarks(ConvertSettingsOf(settings, CurrentMetadataTexts()), problems);
  for (ReportEntry& problem : problems) report.Add(std::move(problem));
  return watermarks.loaded;
}

// Drops the three watermark pictures held since PrepareWatermark.
void CProject::ReleaseWatermark() {
  watermarks.watermarkA.reset();
  watermarks.watermarkB.reset();
  watermarks.watermarkC.reset();
}

// The convert settings are rebuilt from the current settings and metadata texts on every call. The
// result has one flag per output of the job, as imaging::ConvertPicture reports it, and the job's
// problems are moved into the report.
std::vector<bool> CProject::ConvertPicture(const imaging::PictureJob& job) const {
  const imaging::ConvertSettings convert = ConvertSettingsOf(settings, CurrentMetadataTexts());
  imaging::PictureOutcome outcome = imaging::ConvertPicture(job, convert, watermarks);
  for (ReportEntry& problem : outcome.problems) report.Add(std::move(problem));
  return outcome.written;
}

bool CProject::ProcessImage(std::int32_t rotation, bool flipHorizontal, bool flipVertical,
                            const std::string& sourcePath, std::int32_t boxWidth, std::int32_t boxHeight,
                            const std::string& outputPath, const std::string& caption) const {
  // The job has a single output box, so front() below is the flag of that one output.
  const imaging::PictureJob job{
      sourcePath, rotation, flipHorizontal, flipVertical, caption, {{boxWidth, boxHeight, outputPath}}};
  return ConvertPicture(job).front();
}

void CProject::ReadImageMetadata(FIBITMAP* dib, const std::string& filePath, CProjectItem& item) const {
  imaging::PictureFacts facts;
  // Which texts become the caption is decided by projectSettings. TakePictureTexts then copies
  // what was read into `item`.
  imaging::ReadPictureTexts(dib, filePath, CaptionSourcesOf(projectSettings), facts);
  TakePictureTexts(facts, item);
}

CProject::IptcEncoding CProject::WriteMetadata(FIBITMAP* dib, const std::string& caption) const {
  return imaging::WriteMetadata(dib, caption, CurrentMetadataTexts());
}

Bitmap CProject::BuildThumbnail(const std::string& filePath, int rotation, bool flipHorizontal,
                                bool flipVertical) {
  // Decodes at a size derived from the 80 x 48 thumbnail box. An undecodable source gives nullptr
  // instead of a thumbnail.
  SourceImage image = LoadSourceImage(filePath, ThumbnailDecodeSize(kThumbnailWidth, kThumbnailHeight));
  if (!image.picture) return nullptr;
  return MakeMarkedThumbnail(image.picture.get(), image.width, image.height, kThumbnailWidth,
                             kThumbnailHeight, {rotation, flipHorizontal, flipVertical});
}
