// The real dialogs behind UserDialogs.
#include "ui/qt_user_dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

void QtUserDialogs::Information(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox::information(parent, caption, text);
}

void QtUserDialogs::Warning(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox::warning(parent, caption, text);
}

void QtUserDialogs::Error(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox::critical(parent, caption, text);
}

UserDialogs::Answer QtUserDialogs::Question(QWidget* parent, const QString& caption, const QString& text,
                                            bool withCancel) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  switch (QMessageBox::question(parent, caption, text, buttons)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, such as the box closed without a button, becomes Cancel only when Cancel
    // was offered, so a caller that asked for two answers only ever sees Yes or No.
    default: return withCancel ? Answer::Cancel : Answer::No;
  }
}

QStringList QtUserDialogs::OpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, bool multiple) {
  // Each entry's text names its types already; the patterns after it (any-case
  // classes like *.[jJ][pP][gG]) only filter.
  const auto options = QFileDialog::HideNameFilterDetails;
  // With several files allowed the list comes back as the dialog gives it, empty when the user
  // cancels.
  if (multiple) return QFileDialog::getOpenFileNames(parent, caption, folder, filter, nullptr, options);
  const QString file = QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr, options);
  // A cancelled single choice is an empty string; it becomes an empty list so callers test both
  // modes the same way.
  return file.isEmpty() ? QStringList{} : QStringList{file};
}

QString QtUserDialogs::SaveFile(QWidget* parent, const QString& caption, const QString& path,
                                const QString& filter) {
  // An empty string means the user cancelled.
  return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

QString QtUserDialogs::ExistingFolder(QWidget* parent, const QString& caption, const QString& folder) {
  // An empty string means the user cancelled.
  return QFileDialog::getExistingDirectory(parent, caption, folder);
}

std::optional<QColor> QtUserDialogs::Colour(QWidget* parent, const QColor& initial) {
  const QColor chosen = QColorDialog::getColor(initial, parent);
  // QColorDialog returns an invalid colour on cancel; callers get nullopt instead of that colour.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

// The dialog runs modally; callers compare the result with QDialog::Accepted.
int QtUserDialogs::Run(QDialog& dialog) { return dialog.exec(); }
