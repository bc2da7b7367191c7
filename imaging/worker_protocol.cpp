// Messages between a run and its picture workers (see worker_protocol.h).
#include "imaging/worker_protocol.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <type_traits>

#include "platform/file_descriptor.h"

namespace imaging {
namespace {

// Bounds that ReadMessage checks before it reserves or allocates anything: at most 1u << 20 fields
// per message and 64u << 20 bytes per field. A garbled count then fails the read instead of asking
// for a huge buffer.
constexpr std::uint32_t kMaxFields = 1u << 20;
constexpr std::uint32_t kMaxFieldBytes = 64u << 20;

// The kinds' names, in the order of MessageKind.
constexpr std::array<std::string_view, 6> kKindNames = {"setup",     "job",       "outcome",
                                                        "watermark", "thumbnail", "thumbnail-made"};
// Compose writes these two fields first. Parse starts reading a value's fields after them, and
// KindOf needs at least this many.
constexpr std::size_t kHeaderFields = 2;  // kind, version

// Appends the length as four bytes, lowest byte first: 258 becomes 0x02, 0x01, 0x00, 0x00.
void PutLength(std::string& bytes, std::uint32_t length) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((length >> shift) & 0xFF);
}

// Reads four bytes in the order PutLength writes them. Returns false when the descriptor yields
// fewer than four.
bool ReadLength(int fd, std::uint32_t& length) {
  unsigned char bytes[4];
  if (!platform::ReadAll(fd, reinterpret_cast<char*>(bytes), sizeof bytes)) return false;
  // The top byte is widened to uint32 before its shift, so a byte of 0x80 or more cannot land in
  // an int's sign bit.
  length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
  return true;
}

// Accepts only text that is one whole decimal number in int32 range. "12" passes, while "", "12x",
// " 12", "+12" and out-of-range numbers fail.
bool ToNumber(const std::string& text, std::int32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A value made of fields, as VisitFields lists them.
template <class T>
concept Record = requires(T& value) { VisitFields(value, [](auto&) {}); };

// Appends the fields of a value to a message.
class FieldWriter {
 public:
  explicit FieldWriter(Message& message) : message_(message) {}
  void operator()(const std::string& text) { message_.push_back(text); }
  void operator()(std::int32_t number) { message_.push_back(std::to_string(number)); }
  // Booleans travel as "1" or "0". FieldReader reads them back as numbers, so any nonzero number
  // reads as true.
  void operator()(bool flag) { message_.push_back(flag ? "1" : "0"); }
  void operator()(ReportKind kind) { (*this)(static_cast<std::int32_t>(kind)); }
  // A list is its element count followed by each element's fields. vector<bool> needs its own
  // overload because its elements are not Records.
  void operator()(const std::vector<bool>& flags) {
    (*this)(static_cast<std::int32_t>(flags.size()));
    for (const bool flag : flags) (*this)(flag);
  }
  template <Record T>
  void operator()(const std::vector<T>& list) {
    (*this)(static_cast<std::int32_t>(list.size()));
    for (const T& element : list) (*this)(element);
  }
  template <Record T>
  void operator()(const T& value) {
    // A record is written as its fields in VisitFields order, recursing into nested records and
    // lists. The reader visits them in the same order, which is what keeps the two sides in step.
    VisitFields(value, *this);
  }

 private:
  Message& message_;
};

// Reads the fields of a value from a message in order, remembering whether
// any was missing or bad.
class FieldReader {
 public:
  FieldReader(const Message& message, std::size_t first) : message_(message), next_(first) {}
  // Reading past the last field leaves `text` unchanged and marks the read bad. The mark sticks,
  // so every later read also fails.
  void operator()(std::string& text) {
    if (next_ < message_.size()) {
      text = message_[next_++];
    } else {
      ok_ = false;
    }
  }
  void operator()(std::int32_t& number) {
    std::string text;
    (*this)(text);
    // ok_ is tested first, so no number is parsed once the reader has already failed.
    ok_ = ok_ && ToNumber(text, number);
  }
  void operator()(bool& flag) {
    std::int32_t number = 0;
    (*this)(number);
    flag = number != 0;
  }
  void operator()(ReportKind& kind) {
    std::int32_t number = 0;
    (*this)(number);
    // Only values from 0 through ReportKind::Outside are accepted; any other number marks the read
    // bad.
    ok_ = ok_ && number >= 0 && number <= static_cast<std::int32_t>(ReportKind::Outside);
    kind = static_cast<ReportKind>(number);
  }
  void operator()(std::vector<bool>& flags) {
    // Count bounds the length, so a bad count yields an empty list and a failed read rather than a
    // large allocation.
    flags.assign(Count(), false);
    for (std::size_t i = 0; i < flags.size(); ++i) {
      bool flag = false;
      (*this)(flag);
      flags[i] = flag;
    }
  }
  template <Record T>
  void operator()(std::vector<T>& list) {
    list.assign(Count(), T{});
    for (T& element : list) (*this)(element);
  }
  template <Record T>
  void operator()(T& value) {
    VisitFields(value, *this);
  }
  // A message parses only when every read was good and no field is left over, so trailing extra
  // fields are refused.
  bool Done() const { return ok_ && next_ == message_.size(); }

 private:
  // A list's length, never more than the fields left, so that a bad count
  // cannot make the reader allocate.
  std::size_t Count() {
    std::int32_t count = 0;
    (*this)(count);
    // The bound is the number of fields still unread. With 3 fields left, a count of 5 fails and
    // returns 0, as does any negative count.
    if (count < 0 || static_cast<std::size_t>(count) > message_.size() - std::min(next_, message_.size())) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::size_t>(count);
  }

  const Message& message_;
  std::size_t next_;
  bool ok_ = true;
};

template <class T>
Message Compose(MessageKind kind, const T& value) {
  // The kind's name is looked up by the enum's value, which relies on kKindNames following
  // MessageKind's order.
  Message message = {std::string(kKindNames[static_cast<std::size_t>(kind)]), std::to_string(kProtocolVersion)};
  FieldWriter write(message);
  write(value);
  return message;
}

template <class T>
bool Parse(const Message& message, MessageKind kind, T& value) {
  // KindOf also checks the version, so a message of another version never reaches the reader.
  if (KindOf(message) != kind) return false;
  FieldReader read(message, kHeaderFields);
  read(value);
  return read.Done();
}

}  // namespace

bool WriteMessage(int fd, const Message& message) {
  std::string bytes;
  // The wire form is the field count, then each field's length and bytes. {"job", "3"} becomes
  // count 2, length 3, "job", length 1, "3".
  PutLength(bytes, static_cast<std::uint32_t>(message.size()));
  for (const std::string& field : message) {
    PutLength(bytes, static_cast<std::uint32_t>(field.size()));
    bytes += field;
  }
  // The whole message is built in one buffer and goes out in a single WriteAll call; success means
  // that call returned 0.
  return platform::WriteAll(fd, bytes) == 0;
}

bool ReadMessage(int fd, Message& message) {
  // Cleared first; after a failed read the message may hold the fields read so far.
  message.clear();
  std::uint32_t count = 0;
  // The count is checked against kMaxFields before reserve, so a bad count cannot make reserve
  // allocate a huge vector.
  if (!ReadLength(fd, count) || count > kMaxFields) return false;
  message.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0;
    if (!ReadLength(fd, length) || length > kMaxFieldBytes) return false;
    // The field is sized only after its length has passed the kMaxFieldBytes check.
    std::string field(length, '\0');
    if (!platform::ReadAll(fd, field.data(), length)) return false;
    message.push_back(std::move(field));
  }
  return true;
}

std::optional<MessageKind> KindOf(const Message& message) {
  std::int32_t version = 0;
  // The version is checked before the name, so a message of another version yields nothing even
  // when its kind name matches.
  if (message.size() < kHeaderFields || !ToNumber(message[1], version) || version != kProtocolVersion) {
    return std::nullopt;
  }
  for (std::size_t kind = 0; kind < kKindNames.size(); ++kind) {
    // The index of the matching name is the MessageKind value.
    if (message[0] == kKindNames[kind]) return static_cast<MessageKind>(kind);
  }
  return std::nullopt;
}

Message SetupMessage(const ConvertSettings& settings) { return Compose(MessageKind::Setup, settings); }
bool ReadSetup(const Message& message, ConvertSettings& settings) {
  return Parse(message, MessageKind::Setup, settings);
}

Message JobMessage(const PictureJob& job) { return Compose(MessageKind::Job, job); }
bool ReadJob(const Message& message, PictureJob& job) { return Parse(message, MessageKind::Job, job); }

Message ThumbnailRequestMessage(const ThumbnailRequest& request) {
  return Compose(MessageKind::Thumbnail, request);
}
bool ReadThumbnailRequest(const Message& message, ThumbnailRequest& request) {
  return Parse(message, MessageKind::Thumbnail, request);
}

Message ThumbnailReplyMessage(const ThumbnailReply& reply) { return Compose(MessageKind::ThumbnailMade, reply); }
bool ReadThumbnailReply(const Message& message, ThumbnailReply& reply) {
  // width and height are checked to be nonnegative before their product is taken as size_t.
  if (!Parse(message, MessageKind::ThumbnailMade, reply) || reply.width < 0 || reply.height < 0) return false;
  // Pixels are either absent or exactly four bytes per pixel. A 2 by 3 thumbnail needs exactly 24
  // bytes; any other size is refused.
  return reply.pixels.empty() ||
         reply.pixels.size() == static_cast<std::size_t>(reply.width) * static_cast<std::size_t>(reply.height) * 4;
}

Message WatermarkCheckMessage() {
  // The header alone: the watermark check carries no fields.
  return {std::string(kKindNames[static_cast<std::size_t>(MessageKind::WatermarkCheck)]),
          std::to_string(kProtocolVersion)};
}

Message OutcomeMessage(const PictureOutcome& outcome) { return Compose(MessageKind::Outcome, outcome); }
bool ReadOutcome(const Message& message, std::size_t targets, PictureOutcome& outcome) {
  // Besides parsing, the outcome must carry one written flag for each target the run sent.
  return Parse(message, MessageKind::Outcome, outcome) && outcome.written.size() == targets;
}

}  // namespace imaging
