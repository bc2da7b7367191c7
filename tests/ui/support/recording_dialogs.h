// A UserDialogs for tests: answers from queues the test fills and records every
// question with its kind, caption and text.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/user_dialogs.h"

namespace ui_testing {

// `text` is a message's text, or the filter of a file dialog.
struct AskedDialog {
  enum class Kind { Information, Warning, Error, Question, OpenFiles, SaveFile, Folder, Colour, Own };
  Kind kind;
  QString caption;
  QString text;
};

class RecordingDialogs final : public UserDialogs {
 public:
  // Unanswered questions get No; unanswered file, folder and colour dialogs are cancelled.
  std::deque<Answer> answers;
  std::deque<QStringList> files;
  std::deque<QString> paths;  // SaveFile and ExistingFolder
  std::deque<std::optional<QColor>> colours;
  // Called by Run with the dialog; its result is Run's. Without it the dialog is rejected.
  std::function<int(QDialog&)> runDialog;

  std::vector<AskedDialog> asked;
  std::vector<QColor> colourStarts;  // the colour each colour dialog opened with

  void Information(QWidget*, const QString& caption, const QString& text) override;
  void Warning(QWidget*, const QString& caption, const QString& text) override;
  void Error(QWidget*, const QString& caption, const QString& text) override;
  Answer Question(QWidget*, const QString& caption, const QString& text, bool withCancel) override;
  QStringList OpenFiles(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                        bool multiple) override;
  QString SaveFile(QWidget*, const QString& caption, const QString& path, const QString& filter) override;
  QString ExistingFolder(QWidget*, const QString& caption, const QString& folder) override;
  std::optional<QColor> Colour(QWidget*, const QColor& initial) override;
  int Run(QDialog& dialog) override;
};

}  // namespace ui_testing
