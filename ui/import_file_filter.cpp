// A file system that tells case apart would hide IMG_1.JPG behind *.jpg; each
// letter of a pattern becomes a class of both cases instead.
#include "ui/import_file_filter.h"

#include <QStringList>

#include "model/import_filters.h"

namespace {

QString AnyCase(const QString& pattern) {
  QString result;
  for (const QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      result += QString("[%1%2]").arg(c.toLower(), c.toUpper());
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

QString ImportFileDialogFilter(std::string_view pairs) {
  const QStringList parts = QString::fromUtf8(pairs.data(), static_cast<qsizetype>(pairs.size())).split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) patterns << AnyCase(pattern);
    entries << QString("%1 (%2)").arg(parts[i], patterns.join(u' '));
  }
  return entries.join(";;");
}

QString ImportFileDialogFilter() { return ImportFileDialogFilter(kImportFileDialogFilter); }
