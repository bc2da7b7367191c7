// The messages between a run and its picture workers, over a pair of pipes:
// a message is a list of byte strings, each sent with its length, so any text
// (a file name with a line break, a caption with a zero byte) passes unchanged.
// Every message starts with its kind and the protocol version; the fields of
// each value are listed once (VisitFields) for the writer and the reader.
//
//   run -> worker   setup:     the run's ConvertSettings, once
//   run -> worker   job:       one source picture and its targets
//   worker -> run   outcome:   per target whether it was written, then the problems
//   run -> worker   watermark: read the run's watermark now; answered by an outcome
//                              of no targets that carries its problems
//   run -> worker   thumbnail: one picture's list thumbnail (and, for an import, its facts)
//   worker -> run   thumbnail-made: the thumbnail and facts, or why there are none
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/convert_settings.h"
#include "imaging/metadata.h"
#include "imaging/picture_facts.h"
#include "imaging/picture_job.h"

namespace imaging {

using Message = std::vector<std::string>;

// Raised whenever a message's fields change: a worker of another build refuses
// the run's messages instead of misreading them.
inline constexpr std::int32_t kProtocolVersion = 3;

enum class MessageKind { Setup, Job, Outcome, WatermarkCheck, Thumbnail, ThumbnailMade };

// Whole messages or nothing: false when the other side has gone or sent
// something that is not a message.
bool WriteMessage(int fd, const Message& message);
bool ReadMessage(int fd, Message& message);

// The kind of a message of this protocol version; nothing for any other.
std::optional<MessageKind> KindOf(const Message& message);

// The list thumbnail of a picture, made in a worker: the request names the
// file, the box and the marks; the reply carries the 32-bit thumbnail's
// pixels, or why there is none, and what the decoder patched up. With
// `describe` (an import) the worker also reads the picture's facts (size,
// type, caption from `captions`, camera texts) and, with `autoOrient`, takes
// the marks from its EXIF orientation instead of the request's.
struct ThumbnailRequest {
  std::string source;
  std::int32_t boxWidth = 0;
  std::int32_t boxHeight = 0;
  std::int32_t rotation = 0;
  bool flipHorizontal = false;
  bool flipVertical = false;
  bool describe = false;
  bool autoOrient = false;
  CaptionSources captions = {};
};
struct ThumbnailReply {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string pixels;   // width * 4 bytes per line, bottom line first; empty without a thumbnail
  std::string failure;  // as LoadSourceImage says it
  ReportKind failureKind = ReportKind::Other;  // Damaged when the picture is at fault or cost the worker
  std::string warning;
  PictureFacts picture = {};  // with `describe`
};

Message SetupMessage(const ConvertSettings& settings);
bool ReadSetup(const Message& message, ConvertSettings& settings);
Message JobMessage(const PictureJob& job);
bool ReadJob(const Message& message, PictureJob& job);
Message ThumbnailRequestMessage(const ThumbnailRequest& request);
bool ReadThumbnailRequest(const Message& message, ThumbnailRequest& request);
Message ThumbnailReplyMessage(const ThumbnailReply& reply);
bool ReadThumbnailReply(const Message& message, ThumbnailReply& reply);
Message WatermarkCheckMessage();
Message OutcomeMessage(const PictureOutcome& outcome);
// False unless the outcome has one flag for each of `targets`.
bool ReadOutcome(const Message& message, std::size_t targets, PictureOutcome& outcome);

// The field tables of the messages' values (ConvertSettings has its own).
template <class T, class Value>
concept FieldsOf = std::same_as<std::remove_const_t<T>, Value>;

template <FieldsOf<PictureTarget> T, class Visit>
void VisitFields(T& t, Visit&& visit) {
  visit(t.boxWidth), visit(t.boxHeight), visit(t.path);
}
template <FieldsOf<PictureJob> T, class Visit>
void VisitFields(T& job, Visit&& visit) {
  visit(job.source), visit(job.rotation), visit(job.flipHorizontal), visit(job.flipVertical);
  visit(job.caption), visit(job.targets);
}
template <FieldsOf<ReportEntry> T, class Visit>
void VisitFields(T& entry, Visit&& visit) {
  visit(entry.source), visit(entry.target), visit(entry.reason), visit(entry.notice), visit(entry.kind);
}
template <FieldsOf<PictureOutcome> T, class Visit>
void VisitFields(T& outcome, Visit&& visit) {
  visit(outcome.written), visit(outcome.problems);
}
template <FieldsOf<CaptionSources> T, class Visit>
void VisitFields(T& sources, Visit&& visit) {
  visit(sources.iptc), visit(sources.jpegComment), visit(sources.exif), visit(sources.fileName);
}
template <FieldsOf<ThumbnailRequest> T, class Visit>
void VisitFields(T& request, Visit&& visit) {
  visit(request.source), visit(request.boxWidth), visit(request.boxHeight), visit(request.rotation);
  visit(request.flipHorizontal), visit(request.flipVertical), visit(request.describe);
  visit(request.autoOrient), visit(request.captions);
}
template <FieldsOf<PictureFacts> T, class Visit>
void VisitFields(T& facts, Visit&& visit) {
  visit(facts.width), visit(facts.height), visit(facts.formatName), visit(facts.caption);
  visit(facts.exifDateTime), visit(facts.exifFNumber), visit(facts.exifFocalLength), visit(facts.exifIsoSpeed);
  visit(facts.exifExposureTime), visit(facts.exifMake), visit(facts.exifModel), visit(facts.rotation);
  visit(facts.flipHorizontal), visit(facts.flipVertical);
}
template <FieldsOf<ThumbnailReply> T, class Visit>
void VisitFields(T& reply, Visit&& visit) {
  visit(reply.width), visit(reply.height), visit(reply.pixels), visit(reply.failure), visit(reply.failureKind);
  visit(reply.warning), visit(reply.picture);
}

}  // namespace imaging
