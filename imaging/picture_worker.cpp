// The worker side of the picture pool (see picture_worker.h).
#include "imaging/picture_worker.h"

#include <cmath>
#include <optional>

#include "imaging/convert_picture.h"
#include "imaging/metadata.h"
#include "imaging/orientation.h"
#include "imaging/picture_tools.h"
#include "imaging/source_failure.h"
#include "imaging/source_image.h"
#include "imaging/thumbnail.h"
#include "imaging/worker_protocol.h"
#include "platform/process_limits.h"

namespace imaging {
namespace {

// A picture's EXIF thumbnail, where it shows the whole picture (the same shape
// to within a pixel) at least as large as the list shows it: it spares the
// decode of the picture itself.
Bitmap UsableExifThumbnail(FIBITMAP* header, int width, int height, int boxWidth, int boxHeight,
                           const ItemMarks& marks) {
  // A null header gives no thumbnail. The embedded thumbnail belongs to the header, so it is not
  // freed here; ConvertTo24Bits makes the owned copy that is returned.
  FIBITMAP* embedded = header ? FreeImage_GetThumbnail(header) : nullptr;
  if (!embedded || width <= 0 || height <= 0) return {};
  const double w = FreeImage_GetWidth(embedded);
  const double h = FreeImage_GetHeight(embedded);
  // For example, a 4000x3000 picture with a 160x120 thumbnail gives 120*4000/3000 = 160, a
  // difference of 0, so it is kept. A 160x160 thumbnail is off by about 53 and refused.
  if (std::abs(w - h * width / height) > 1 || std::abs(h - w * height / width) > 1) return {};
  // With a quarter turn (90 or 270) the list shows the picture with width and height swapped, so
  // the fit uses the swapped sizes.
  const bool turned = marks.rotation % 180 != 0;
  const ThumbnailPlacement shown =
      FitThumbnail(turned ? height : width, turned ? width : height, boxWidth, boxHeight);
  // The thumbnail's sides are swapped the same way before comparing, so each must cover the side
  // it will be shown at.
  if ((turned ? h : w) < shown.width || (turned ? w : h) < shown.height) return {};
  return ConvertTo24Bits(embedded);
}

// The list thumbnail of a picture and, for an import, what the import keeps of it.
ThumbnailReply MakeListThumbnail(const ThumbnailRequest& request) {
  ThumbnailReply reply;
  // Only the header is read first. Both failure paths add a failure kind taken from the source
  // path.
  const SourceImage header = LoadSourceHeader(request.source);
  if (!header.picture) {
    reply.failure = header.failure;
    reply.failureKind = SourceFailureKind(request.source);
    return reply;
  }
  ItemMarks marks{request.rotation, request.flipHorizontal, request.flipVertical};
  // Only an import asks for the facts. With autoOrient the EXIF marks replace the request's, and
  // those marks also turn the thumbnail below.
  if (request.describe) {
    PictureFacts& picture = reply.picture;
    picture.width = header.width;
    picture.height = header.height;
    picture.formatName = FormatNameOf(header.format);
    ReadPictureTexts(header.picture.get(), request.source, request.captions, picture);
    if (request.autoOrient) marks = MarksForOrientation(ExifOrientation(header.picture.get()));
    picture.rotation = marks.rotation;
    picture.flipHorizontal = marks.flipHorizontal;
    picture.flipVertical = marks.flipVertical;
  }

  Bitmap small = UsableExifThumbnail(header.picture.get(), header.width, header.height, request.boxWidth,
                                     request.boxHeight, marks);
  int width = header.width;
  int height = header.height;
  // Without a usable EXIF thumbnail the picture is decoded with a size hint. Width and height are
  // then taken from the decoded image, which may differ from the header's.
  if (!small) {
    SourceImage image = LoadSourceImage(request.source, ThumbnailDecodeSize(request.boxWidth, request.boxHeight));
    if (!image.picture) {
      reply.failure = image.failure;
      reply.failureKind = SourceFailureKind(request.source);
      return reply;
    }
    reply.warning = image.warning;
    small = std::move(image.picture);
    width = image.width;
    height = image.height;
  }
  const Bitmap thumbnail =
      MakeMarkedThumbnail(small.get(), width, height, request.boxWidth, request.boxHeight, marks);
  // Anything but a 32-bit thumbnail returns the reply without pixels and without a failure.
  if (!thumbnail || FreeImage_GetBPP(thumbnail.get()) != 32) return reply;
  reply.width = static_cast<std::int32_t>(FreeImage_GetWidth(thumbnail.get()));
  reply.height = static_cast<std::int32_t>(FreeImage_GetHeight(thumbnail.get()));
  // Rows are copied in FreeImage's scan-line order, bottom row first, at width*4 bytes each, which
  // is a whole 32-bit row.
  for (std::int32_t y = 0; y < reply.height; ++y) {
    reply.pixels.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(thumbnail.get(), y)),
                        static_cast<std::size_t>(reply.width) * 4);
  }
  return reply;
}

}  // namespace

int RunPictureWorker(int in, int out, int cpuSecondsPerPicture,
                     const std::function<void(const PictureJob&)>& beforeJob) {
  ConvertSettings settings;
  Message message;
  // Status 2 means a protocol breach (here a missing or unreadable setup); 0 means the run closed
  // its end.
  if (!ReadMessage(in, message) || !ReadSetup(message, settings)) return 2;
  // The watermark is read before the first picture that needs it, under the
  // limits of a picture; a worker that only makes thumbnails never reads it.
  std::optional<PreparedWatermarks> watermarks;
  std::vector<ReportEntry> watermarkProblems;
  // Prepared at most once. beforeJob first sees a job whose source is the watermark file, so that
  // file gets a picture's treatment before it is read.
  const auto prepareWatermark = [&] {
    if (watermarks) return;
    if (beforeJob) beforeJob({settings.watermarkFile, 0, false, false, "", {}});
    watermarks = PrepareWatermarks(settings, watermarkProblems);
  };

  while (ReadMessage(in, message)) {
    const std::optional<MessageKind> kind = KindOf(message);
    if (!kind) return 2;
    // The limit is restarted for each message, so each picture gets its own processor time rather
    // than a share of a total.
    platform::LimitProcessorTimeFromNow(cpuSecondsPerPicture);  // each picture has its own
    Message answer;
    switch (*kind) {
      case MessageKind::Thumbnail: {
        ThumbnailRequest request;
        if (!ReadThumbnailRequest(message, request)) return 2;
        if (beforeJob) beforeJob({request.source, 0, false, false, "", {}});
        answer = ThumbnailReplyMessage(MakeListThumbnail(request));
        break;
      }
      case MessageKind::WatermarkCheck:
        // Prepares the watermark if needed and reports its problems. Later jobs reuse the result
        // without reporting them again.
        prepareWatermark();
        answer = OutcomeMessage({{}, watermarkProblems});
        break;
      case MessageKind::Job: {
        PictureJob job;
        if (!ReadJob(message, job)) return 2;
        prepareWatermark();  // its problems were the check's
        if (beforeJob) beforeJob(job);
        // Dereferencing is valid because prepareWatermark has just set the optional.
        answer = OutcomeMessage(ConvertPicture(job, settings, *watermarks));
        break;
      }
      // These kinds are never sent to a worker, so receiving one ends it with status 2.
      case MessageKind::Setup:
      case MessageKind::Outcome:
      case MessageKind::ThumbnailMade:
        return 2;
    }
    // A failed write means the run can no longer hear the answer, so the worker stops.
    if (!WriteMessage(out, answer)) return 2;
  }
  return 0;
}

}  // namespace imaging
