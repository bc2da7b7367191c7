// Lenient decoding for display: valid UTF-8 runs as they are, stray bytes by Windows-1252.
#include "ui/display_text.h"

#include <QFile>
#include <array>

#include "platform/utf8_text.h"

namespace {

// Windows-1252 at 0x80 to 0x9F; the five unassigned bytes keep their Latin-1 control code.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar Windows1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return QChar(kWindows1252High[byte - 0x80]);
  return QChar(byte);
}

}  // namespace

QString DisplayText(const std::string& text) {
  QString shown;
  shown.reserve(static_cast<qsizetype>(text.size()));
  std::size_t runStart = 0;
  std::size_t i = 0;
  const auto flushRun = [&] {
    if (i > runStart) shown += QString::fromUtf8(text.data() + runStart, static_cast<qsizetype>(i - runStart));
  };
  while (i < text.size()) {
    const std::size_t length = platform::Utf8SequenceLength(text, i);
    if (length > 0) {
      i += length;
      continue;
    }
    flushRun();
    shown += Windows1252(static_cast<unsigned char>(text[i]));
    runStart = ++i;
  }
  flushRun();
  return shown;
}

std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
