// Messages between a run and its picture workers (see worker_protocol.h).
#include "engine/worker_protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>

#include "model/project.h"

namespace engine {
namespace {

// Caps on what ReadMessage accepts before it reserves or allocates, so that a bad count or length
// fails the read instead of asking for huge memory: at most 1,048,576 fields, each at most 64 MiB.
constexpr std::uint32_t kMaxFields = 1u << 20;
constexpr std::uint32_t kMaxFieldBytes = 64u << 20;

// A socket is written without SIGPIPE, so that a worker that died costs its
// picture, not the run; a plain pipe (the worker's side) with write().
bool WriteAllBytes(int fd, const char* data, std::size_t size) {
  // Every call starts with send(), and drops to write() for the rest of the loop once the
  // descriptor turns out not to be a socket (ENOTSOCK).
  bool socket = true;
  while (size > 0) {
    ssize_t written = socket ? ::send(fd, data, size, MSG_NOSIGNAL) : ::write(fd, data, size);
    if (written < 0 && errno == ENOTSOCK) {
      socket = false;
      continue;
    }
    // An interrupted call is simply retried. A zero or negative result for any other reason ends
    // the write with false, which leaves part of the message already sent.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Loops until exactly `size` bytes have arrived. End of file (a read of 0) before that counts as
// failure, so a half-sent message is never taken as whole.
bool ReadAllBytes(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, data, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Appends the length as four bytes, lowest first. For example, 300 becomes 0x2C, 0x01, 0x00, 0x00.
void PutLength(std::string& bytes, std::uint32_t length) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((length >> shift) & 0xFF);
}

bool ReadLength(int fd, std::uint32_t& length) {
  unsigned char bytes[4];
  if (!ReadAllBytes(fd, reinterpret_cast<char*>(bytes), sizeof bytes)) return false;
  // This reverses PutLength. The top byte is widened to 32 bits before its 24-bit shift, because
  // shifting a promoted int that far could go past what a signed int holds.
  length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
  return true;
}

std::string Number(std::int64_t value) { return std::to_string(value); }

// Accepts only text that is entirely a number in int32 range: "12x", "" and "99999999999" all give
// false.
bool ToNumber(const std::string& text, std::int32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Reads the fields of a message in order, remembering whether any was missing or bad.
class FieldReader {
 public:
  explicit FieldReader(const Message& message) : message_(message) {}
  // A missing field sets the failure and leaves `value` as it was. Later reads keep moving on, and
  // any single failure sticks, so callers check once at the end.
  void Text(std::string& value) {
    if (next_ < message_.size()) {
      value = message_[next_++];
    } else {
      ok_ = false;
    }
  }
  void Int(std::int32_t& value) {
    std::string text;
    Text(text);
    // `ok_` is checked first, so an earlier failure is never cleared by a later good number.
    ok_ = ok_ && ToNumber(text, value);
  }
  void Flag(bool& value) {
    std::int32_t number = 0;
    Int(number);
    // Any non-zero number is true. A field that fails to parse leaves `number` at 0 and marks the
    // reader as failed.
    value = number != 0;
  }
  // Success here also means nothing is left over: a message with extra fields is refused.
  bool Done() const { return ok_ && next_ == message_.size(); }
  bool Ok() const { return ok_; }

 private:
  const Message& message_;
  std::size_t next_ = 0;
  bool ok_ = true;
};

}  // namespace

// The whole message is built in memory first: the field count, then each field's length and bytes.
// It then goes out in a single WriteAllBytes call.
bool WriteMessage(int fd, const Message& message) {
  std::string bytes;
  PutLength(bytes, static_cast<std::uint32_t>(message.size()));
  for (const std::string& field : message) {
    PutLength(bytes, static_cast<std::uint32_t>(field.size()));
    bytes += field;
  }
  return WriteAllBytes(fd, bytes.data(), bytes.size());
}

bool ReadMessage(int fd, Message& message) {
  // Cleared first, so a failed read never leaves the fields of an earlier message behind. It may
  // leave part of this one.
  message.clear();
  std::uint32_t count = 0;
  if (!ReadLength(fd, count) || count > kMaxFields) return false;
  message.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0;
    if (!ReadLength(fd, length) || length > kMaxFieldBytes) return false;
    std::string field(length, '\0');
    if (!ReadAllBytes(fd, field.data(), length)) return false;
    message.push_back(std::move(field));
  }
  return true;
}

Message SetupMessage(const CProject& project) {
  const JobSettings& s = project.settings;
  return {"setup",
          Number(s.widthA), Number(s.heightA), Number(s.widthB), Number(s.heightB),
          Number(s.widthC), Number(s.heightC), Number(s.quality), Number(s.formatIndex),
          Number(s.filterIndex), s.watermarkFile, Number(s.watermarkTransparency),
          Number(s.watermarkSize), Number(s.watermarkPosition), Number(s.watermarkOffsetX),
          Number(s.watermarkOffsetY), project.iptcTitle, project.iptcCaption, project.iptcAuthor,
          project.iptcCopyright, project.jpegComment};
}

// The fields must be read in exactly the order SetupMessage writes them. The comma expressions run
// left to right, so each line follows that order.
bool ApplySetup(const Message& message, CProject& project) {
  FieldReader read(message);
  std::string kind;
  read.Text(kind);
  JobSettings& s = project.settings;
  read.Int(s.widthA), read.Int(s.heightA), read.Int(s.widthB), read.Int(s.heightB);
  read.Int(s.widthC), read.Int(s.heightC), read.Int(s.quality), read.Int(s.formatIndex);
  read.Int(s.filterIndex), read.Text(s.watermarkFile), read.Int(s.watermarkTransparency);
  read.Int(s.watermarkSize), read.Int(s.watermarkPosition), read.Int(s.watermarkOffsetX);
  read.Int(s.watermarkOffsetY), read.Text(project.iptcTitle), read.Text(project.iptcCaption);
  read.Text(project.iptcAuthor), read.Text(project.iptcCopyright), read.Text(project.jpegComment);
  // The kind is checked only after all fields are read. Either a wrong kind or a wrong field count
  // makes the whole setup false, but `project` may already have been partly overwritten.
  return read.Done() && kind == "setup";
}

// Layout: kind, source, rotation, both flips, caption, the number of targets, then three fields
// per target (box width, box height, path).
Message JobMessage(const PictureJob& job) {
  Message message = {"job",          job.source, Number(job.rotation), Number(job.flipHorizontal),
                     Number(job.flipVertical), job.caption, Number(static_cast<std::int64_t>(job.targets.size()))};
  for (const PictureTarget& target : job.targets) {
    message.push_back(Number(target.boxWidth));
    message.push_back(Number(target.boxHeight));
    message.push_back(target.path);
  }
  return message;
}

bool ReadJob(const Message& message, PictureJob& job) {
  FieldReader read(message);
  std::string kind;
  std::int32_t count = 0;
  read.Text(kind), read.Text(job.source), read.Int(job.rotation), read.Flag(job.flipHorizontal);
  read.Flag(job.flipVertical), read.Text(job.caption), read.Int(count);
  // Bounds `count` by the message's size before any targets are allocated. The exact number of
  // fields is checked by Done afterwards.
  if (!read.Ok() || kind != "job" || count < 0 || static_cast<std::size_t>(count) * 3 > message.size()) return false;
  job.targets.assign(static_cast<std::size_t>(count), {});
  for (PictureTarget& target : job.targets) {
    read.Int(target.boxWidth), read.Int(target.boxHeight), read.Text(target.path);
  }
  return read.Done();
}

Message ThumbnailRequestMessage(const ThumbnailRequest& request) {
  return {"thumbnail",
          request.source,
          Number(request.boxWidth),
          Number(request.boxHeight),
          Number(request.rotation),
          Number(request.flipHorizontal),
          Number(request.flipVertical),
          Number(request.describe),
          Number(request.autoOrient),
          Number(request.captionFromIptc),
          Number(request.captionFromJpegComment),
          Number(request.captionFromExif),
          Number(request.captionFromFileName)};
}

bool ReadThumbnailRequest(const Message& message, ThumbnailRequest& request) {
  FieldReader read(message);
  std::string kind;
  read.Text(kind), read.Text(request.source), read.Int(request.boxWidth), read.Int(request.boxHeight);
  read.Int(request.rotation), read.Flag(request.flipHorizontal), read.Flag(request.flipVertical);
  read.Flag(request.describe), read.Flag(request.autoOrient), read.Flag(request.captionFromIptc);
  read.Flag(request.captionFromJpegComment), read.Flag(request.captionFromExif), read.Flag(request.captionFromFileName);
  return read.Done() && kind == "thumbnail";
}

// The field order here must match ReadThumbnailReply line for line.
Message ThumbnailReplyMessage(const ThumbnailReply& reply) {
  const CProjectItem& picture = reply.picture;
  return {"thumbnail-made",        Number(reply.width),      Number(reply.height),
          reply.pixels,            reply.failure,            reply.warning,
          Number(picture.width),   Number(picture.height),   picture.formatName,
          picture.caption,         picture.exifDateTime,     picture.exifFNumber,
          picture.exifFocalLength, picture.exifIsoSpeed,     picture.exifExposureTime,
          picture.exifMake,        picture.exifModel,        Number(picture.rotation),
          Number(picture.flipHorizontal), Number(picture.flipVertical)};
}

bool ReadThumbnailReply(const Message& message, ThumbnailReply& reply) {
  FieldReader read(message);
  std::string kind;
  read.Text(kind), read.Int(reply.width), read.Int(reply.height), read.Text(reply.pixels);
  read.Text(reply.failure), read.Text(reply.warning);
  CProjectItem& picture = reply.picture;
  read.Int(picture.width), read.Int(picture.height), read.Text(picture.formatName), read.Text(picture.caption);
  read.Text(picture.exifDateTime), read.Text(picture.exifFNumber), read.Text(picture.exifFocalLength);
  read.Text(picture.exifIsoSpeed), read.Text(picture.exifExposureTime), read.Text(picture.exifMake);
  read.Text(picture.exifModel), read.Int(picture.rotation), read.Flag(picture.flipHorizontal);
  read.Flag(picture.flipVertical);
  // Negative sizes are refused before they are multiplied.
  if (!read.Done() || kind != "thumbnail-made" || reply.width < 0 || reply.height < 0) return false;
  // Pixels must be 4 bytes per pixel or absent. For example, a 2 x 3 thumbnail needs exactly 24
  // bytes.
  return reply.pixels.empty() ||
         reply.pixels.size() == static_cast<std::size_t>(reply.width) * static_cast<std::size_t>(reply.height) * 4;
}

Message WatermarkCheckMessage() { return {"watermark"}; }

// Only the one-field message "watermark" counts as this request.
bool IsWatermarkCheck(const Message& message) { return message.size() == 1 && message[0] == "watermark"; }

// Layout: kind, the number of targets, one "1" or "0" per target, then three fields (source,
// target, reason) per problem. Two targets and one problem therefore make 7 fields.
Message OutcomeMessage(const PictureOutcome& outcome) {
  Message message = {"outcome", Number(static_cast<std::int64_t>(outcome.written.size()))};
  for (bool written : outcome.written) message.push_back(written ? "1" : "0");
  for (const ReportEntry& problem : outcome.problems) {
    message.push_back(problem.source);
    message.push_back(problem.target);
    message.push_back(problem.reason);
  }
  return message;
}

// `targets` is what the run sent in the job. A reply for a different number of targets is refused,
// as is a field count that does not leave whole groups of three for the problems.
bool ReadOutcome(const Message& message, std::size_t targets, PictureOutcome& outcome) {
  FieldReader read(message);
  std::string kind;
  std::int32_t count = 0;
  read.Text(kind), read.Int(count);
  if (!read.Ok() || kind != "outcome" || count < 0 || static_cast<std::size_t>(count) != targets) return false;
  if (message.size() < 2 + targets || (message.size() - 2 - targets) % 3 != 0) return false;
  // The number of problem fields after the kind, the count and the flags. It is a multiple of 3,
  // as checked above.
  const std::size_t rest = message.size() - 2 - targets;
  outcome.written.clear();
  for (std::size_t i = 0; i < targets; ++i) {
    bool written = false;
    read.Flag(written);
    outcome.written.push_back(written);
  }
  outcome.problems.assign(rest / 3, {});
  for (ReportEntry& problem : outcome.problems) {
    read.Text(problem.source), read.Text(problem.target), read.Text(problem.reason);
  }
  return read.Done();
}

}  // namespace engine
