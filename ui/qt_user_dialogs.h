// The user's dialogs as Qt shows them: message boxes, file, folder and colour
// dialogs, and the program's own dialogs run modally.
#pragma once

#include "ui/user_dialogs.h"

class QtUserDialogs final : public UserDialogs {
 public:
  void Information(QWidget* parent, const QString& caption, const QString& text) override;
  void Warning(QWidget* parent, const QString& caption, const QString& text) override;
  void Error(QWidget* parent, const QString& caption, const QString& text) override;
  Answer Question(QWidget* parent, const QString& caption, const QString& text, bool withCancel) override;
  QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        bool multiple) override;
  QString SaveFile(QWidget* parent, const QString& caption, const QString& path, const QString& filter) override;
  QString ExistingFolder(QWidget* parent, const QString& caption, const QString& folder) override;
  std::optional<QColor> Colour(QWidget* parent, const QColor& initial) override;
  int Run(QDialog& dialog) override;
};
