// The questions, messages and standard dialogs the window puts to the user,
// behind one interface so that tests can answer them and record what was asked.
// QtUserDialogs (ui/qt_user_dialogs.*) shows the real ones.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

class UserDialogs {
 public:
  enum class Answer { Yes, No, Cancel };
  virtual ~UserDialogs() = default;

  virtual void Information(QWidget* parent, const QString& caption, const QString& text) = 0;
  virtual void Warning(QWidget* parent, const QString& caption, const QString& text) = 0;
  // A message with the stop icon.
  virtual void Error(QWidget* parent, const QString& caption, const QString& text) = 0;
  // Yes/No, or Yes/No/Cancel with `withCancel`; the question icon.
  virtual Answer Question(QWidget* parent, const QString& caption, const QString& text,
                          bool withCancel = false) = 0;

  // Existing files; empty when cancelled. `filter` in Qt syntax ("Bilder (*.jpg *.png);;...").
  virtual QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter, bool multiple) = 0;
  virtual QString SaveFile(QWidget* parent, const QString& caption, const QString& path,
                           const QString& filter) = 0;
  virtual QString ExistingFolder(QWidget* parent, const QString& caption, const QString& folder) = 0;
  // No value when cancelled.
  virtual std::optional<QColor> Colour(QWidget* parent, const QColor& initial) = 0;

  // Runs one of the program's own modal dialogs (IPTC texts, own template, add
  // folder, upload, info) and returns its QDialog::DialogCode. Tests fill the
  // dialog's controls and accept or reject it instead of waiting for a user.
  virtual int Run(QDialog& dialog) = 0;
};
