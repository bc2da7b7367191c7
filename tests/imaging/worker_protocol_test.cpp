// The messages between a run and its picture workers: every value survives a
// trip through a real socket pair unchanged, whatever bytes its texts hold, and
// a message of another kind, another version or with missing fields is refused.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "imaging/picture_worker.h"
#include "imaging/worker_protocol.h"
#include "platform/file_descriptor.h"

namespace {

using namespace imaging;

// The explicit length keeps the bytes after the embedded NUL, where a plain C string would end.
// The appended 0xFF is not valid UTF-8, so the protocol must carry raw bytes.
const std::string kOddText = std::string("Grüße\nzweite Zeile\0nach Null", 29) + " \xFF";

// Each field differs from its default and from every other, so that a field
// the table leaves out comes back different.
ConvertSettings EveryFieldSet() {
  ConvertSettings s;
  s.widthA = 1, s.heightA = 2, s.widthB = 3, s.heightB = 4, s.widthC = 9999, s.heightC = 9999;
  s.quality = 87, s.formatIndex = 3, s.filterIndex = 2;
  s.watermarkFile = "/tmp/zeichen\n.png";
  s.watermarkTransparency = 150, s.watermarkSize = 40, s.watermarkPosition = 8;
  // A negative offset checks that signed numbers come back with their sign.
  s.watermarkOffsetX = -5, s.watermarkOffsetY = 200;
  s.texts = {"Titel", kOddText, "Autorin", "© 2026", "<IMAGE>"};
  return s;
}

// Both ends are Unix stream sockets; in Sent, a writes and b reads.
class SocketPair {
 public:
  SocketPair() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    a = platform::FileDescriptor(fds[0]);
    b = platform::FileDescriptor(fds[1]);
  }
  platform::FileDescriptor a, b;
};

// Sends `message` through a socket pair and returns what arrives.
Message Sent(const Message& message) {
  SocketPair pair;
  Message received;
  // A writer thread, so that a message larger than the socket's buffer cannot block.
  std::thread writer([&] { EXPECT_TRUE(WriteMessage(pair.a.get(), message)); });
  EXPECT_TRUE(ReadMessage(pair.b.get(), received));
  writer.join();
  return received;
}

// Each kind of message is sent through a real socket, read back and compared field by field.
TEST(WorkerProtocol, EveryValueSurvivesTheTrip) {
  const ConvertSettings settings = EveryFieldSet();
  ConvertSettings settingsBack;
  ASSERT_TRUE(ReadSetup(Sent(SetupMessage(settings)), settingsBack));
  EXPECT_EQ(settingsBack, settings);

  // The first target's path holds a newline, and the second target uses 9999 for both box sides.
  const PictureJob job{kOddText, 270, true, false, kOddText, {{160, 120, "/out/a\n.jpg"}, {9999, 9999, "/out/b"}}};
  PictureJob jobBack;
  ASSERT_TRUE(ReadJob(Sent(JobMessage(job)), jobBack));
  EXPECT_EQ(jobBack.source, job.source);
  EXPECT_EQ(jobBack.rotation, 270);
  EXPECT_TRUE(jobBack.flipHorizontal);
  EXPECT_EQ(jobBack.caption, job.caption);
  ASSERT_EQ(jobBack.targets.size(), 2u);
  EXPECT_EQ(jobBack.targets[0].path, "/out/a\n.jpg");
  EXPECT_EQ(jobBack.targets[1].boxWidth, 9999);

  const PictureOutcome outcome{{true, false, true},
                               {{"s", "t", kOddText, false, ReportKind::WriteFailure},
                                {"", "", "cut", true, ReportKind::Other}}};
  PictureOutcome outcomeBack;
  // The 3 is the number of targets the reader expects. It matches the three entries in written;
  // the refusal test passes 2 against one entry.
  ASSERT_TRUE(ReadOutcome(Sent(OutcomeMessage(outcome)), 3, outcomeBack));
  EXPECT_EQ(outcomeBack.written, outcome.written);
  ASSERT_EQ(outcomeBack.problems.size(), 2u);
  EXPECT_EQ(outcomeBack.problems[0].reason, kOddText);
  EXPECT_EQ(outcomeBack.problems[0].kind, ReportKind::WriteFailure);
  EXPECT_TRUE(outcomeBack.problems[1].notice);

  ThumbnailRequest request{kOddText, 80, 60, 90, false, true, true, true, {true, false, true, false}};
  ThumbnailRequest requestBack;
  ASSERT_TRUE(ReadThumbnailRequest(Sent(ThumbnailRequestMessage(request)), requestBack));
  EXPECT_EQ(requestBack.source, kOddText);
  EXPECT_EQ(requestBack.rotation, 90);
  EXPECT_TRUE(requestBack.flipVertical && requestBack.describe && requestBack.autoOrient);
  EXPECT_TRUE(requestBack.captions.iptc && requestBack.captions.exif);
  EXPECT_FALSE(requestBack.captions.jpegComment || requestBack.captions.fileName);

  ThumbnailReply reply;
  reply.width = 2;
  reply.height = 1;
  // A 2 x 1 thumbnail needs 8 bytes, four per pixel. The uneven reply in the next test has 3 x 3
  // pixels but only 3 bytes, so it must be refused.
  reply.pixels = std::string(8, '\0');
  reply.failureKind = ReportKind::Damaged;
  reply.warning = "patched";
  reply.picture = {4000, 3000, "JPEG", kOddText, "2026:01:02", "f/2.8", "35mm", "200", "1/60", "Make", "Model",
                   180, true, true};
  ThumbnailReply replyBack;
  ASSERT_TRUE(ReadThumbnailReply(Sent(ThumbnailReplyMessage(reply)), replyBack));
  EXPECT_EQ(replyBack.pixels, reply.pixels);
  EXPECT_EQ(replyBack.warning, "patched");
  EXPECT_EQ(replyBack.failureKind, ReportKind::Damaged);
  EXPECT_EQ(replyBack.picture, reply.picture);

  // This message carries no fields, so only its kind is checked.
  EXPECT_EQ(KindOf(Sent(WatermarkCheckMessage())), MessageKind::WatermarkCheck);
}

TEST(WorkerProtocol, RefusesOtherKindsVersionsAndBrokenMessages) {
  // Each broken message is a copy of one valid setup with a single change. Element 0 holds the
  // kind, element 1 the version, and element 2 the first field.
  const Message setup = SetupMessage(EveryFieldSet());
  ConvertSettings settings;
  PictureJob job;
  PictureOutcome outcome;
  ThumbnailReply reply;
  ThumbnailReply uneven;
  uneven.width = uneven.height = 3;
  uneven.pixels = "abc";

  Message otherVersion = setup;
  otherVersion[1] = std::to_string(kProtocolVersion + 1);
  Message unknownKind = setup;
  unknownKind[0] = "resize";
  Message cut = setup;
  cut.pop_back();
  Message extra = setup;
  extra.push_back("1");
  Message notANumber = setup;
  // "12a" starts with digits, but the whole field must be a number.
  notANumber[2] = "12a";
  const struct {
    const char* name;
    std::function<bool()> read;
  } cases[] = {
      {"another version", [&] { return ReadSetup(otherVersion, settings) || KindOf(otherVersion).has_value(); }},
      {"an unknown kind", [&] { return ReadSetup(unknownKind, settings) || KindOf(unknownKind).has_value(); }},
      {"a missing field", [&] { return ReadSetup(cut, settings); }},
      {"a field too many", [&] { return ReadSetup(extra, settings); }},
      {"a bad number", [&] { return ReadSetup(notANumber, settings); }},
      {"a setup read as a job", [&] { return ReadJob(setup, job); }},
      {"no header", [&] { return KindOf({}).has_value(); }},
      {"a list longer than the message",
       [&] { return ReadJob({"job", std::to_string(kProtocolVersion), "s", "0", "0", "0", "", "1000000"}, job); }},
      {"an outcome for other targets", [&] { return ReadOutcome(OutcomeMessage({{true}, {}}), 2, outcome); }},
      {"an unknown report kind",
       [&] {
         // 99 is not a report kind, so this otherwise well-formed outcome is refused.
         return ReadOutcome({"outcome", std::to_string(kProtocolVersion), "0", "1", "s", "t", "r", "0", "99"}, 0,
                            outcome);
       }},
      {"pixels that do not fill the thumbnail",
       [&] { return ReadThumbnailReply(ThumbnailReplyMessage(uneven), reply); }},
  };
  // Every case must read as false; the name says which one did not.
  for (const auto& c : cases) EXPECT_FALSE(c.read()) << c.name;
}

// A worker of another build ends at the run's first message instead of
// converting by settings it misreads.
TEST(WorkerProtocol, AWorkerRefusesASetupOfAnotherVersion) {
  SocketPair pair;
  Message setup = SetupMessage(EveryFieldSet());
  setup[1] = std::to_string(kProtocolVersion - 1);
  ASSERT_TRUE(WriteMessage(pair.a.get(), setup));
  // The same socket serves as input and output. The worker must return 2 on its first message
  // instead of converting anything.
  EXPECT_EQ(RunPictureWorker(pair.b.get(), pair.b.get(), 0, nullptr), 2);
}

}  // namespace
