// The messages between a run and its picture workers, over a pair of pipes:
// a message is a list of byte strings, each sent with its length, so any text
// (a file name with a line break, a caption with a zero byte) passes unchanged.
//
//   run -> worker   setup:   the run's settings and metadata texts, once
//   run -> worker   job:     one source picture and its targets
//   worker -> run   outcome: per target whether it was written, then the problems
//   run -> worker   watermark: read the run's watermark now; answered by an outcome
//                             of no targets that carries its problems
//   run -> worker   thumbnail: one picture's list thumbnail (and, for an import, its facts)
//   worker -> run   thumbnail-made: the thumbnail and facts, or why there are none
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture_job.h"
#include "model/project_item.h"

class CProject;

namespace engine {

using Message = std::vector<std::string>;

// Whole messages or nothing: false when the other side has gone or sent
// something that is not a message.
bool WriteMessage(int fd, const Message& message);
bool ReadMessage(int fd, Message& message);

// What a worker needs of the project to convert pictures as the run would.
Message SetupMessage(const CProject& project);
bool ApplySetup(const Message& message, CProject& project);

Message JobMessage(const PictureJob& job);
bool ReadJob(const Message& message, PictureJob& job);

// The list thumbnail of a picture, made in a worker: the request names the
// file, the box and the marks; the reply carries the 32-bit thumbnail's
// pixels, or why there is none, and what the decoder patched up. With
// `describe` (an import) the worker also reads what the import keeps of the
// picture (size, type, caption from the chosen sources, camera texts) and, with
// `autoOrient`, takes the marks from its EXIF orientation instead of the request's.
struct ThumbnailRequest {
  std::string source;
  std::int32_t boxWidth = 0;
  std::int32_t boxHeight = 0;
  std::int32_t rotation = 0;
  bool flipHorizontal = false;
  bool flipVertical = false;
  bool describe = false;
  bool autoOrient = false;
  bool captionFromIptc = false;
  bool captionFromJpegComment = false;
  bool captionFromExif = false;
  bool captionFromFileName = false;
};
struct ThumbnailReply {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string pixels;   // width * 4 bytes per line, bottom line first; empty without a thumbnail
  std::string failure;  // as LoadSourceImage says it
  std::string warning;
  // With `describe`: the item as the import fills it (size, format name,
  // caption, camera texts, marks), without its thumbnail.
  CProjectItem picture;
};
Message ThumbnailRequestMessage(const ThumbnailRequest& request);
bool ReadThumbnailRequest(const Message& message, ThumbnailRequest& request);
Message ThumbnailReplyMessage(const ThumbnailReply& reply);
bool ReadThumbnailReply(const Message& message, ThumbnailReply& reply);

Message WatermarkCheckMessage();
bool IsWatermarkCheck(const Message& message);

Message OutcomeMessage(const PictureOutcome& outcome);
bool ReadOutcome(const Message& message, std::size_t targets, PictureOutcome& outcome);

}  // namespace engine
