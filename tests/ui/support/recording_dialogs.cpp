// The recording dialogs: pop the next answer, remember the question.
#include "ui/support/recording_dialogs.h"

#include <QDialog>

namespace ui_testing {
namespace {

// Takes the front of the queue, or the fallback when the queue is empty, so a test needs to fill
// only the answers it cares about.
template <typename T>
T PopOr(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}

}  // namespace

using Kind = AskedDialog::Kind;

void RecordingDialogs::Information(QWidget*, const QString& caption, const QString& text) {
  asked.push_back({Kind::Information, caption, text});
}

void RecordingDialogs::Warning(QWidget*, const QString& caption, const QString& text) {
  asked.push_back({Kind::Warning, caption, text});
}

void RecordingDialogs::Error(QWidget*, const QString& caption, const QString& text) {
  asked.push_back({Kind::Error, caption, text});
}

// The withCancel flag is ignored, and an empty answers queue gives No.
UserDialogs::Answer RecordingDialogs::Question(QWidget*, const QString& caption, const QString& text, bool) {
  asked.push_back({Kind::Question, caption, text});
  return PopOr(answers, Answer::No);
}

QStringList RecordingDialogs::OpenFiles(QWidget*, const QString& caption, const QString&, const QString& filter,
                                        bool) {
  // The filter goes into the text field, since a file dialog has no message.
  asked.push_back({Kind::OpenFiles, caption, filter});
  return PopOr(files, QStringList{});
}

// SaveFile and ExistingFolder both take from paths, in the order they are called. An empty queue
// gives an empty path, as when the dialog is cancelled.
QString RecordingDialogs::SaveFile(QWidget*, const QString& caption, const QString&, const QString&) {
  asked.push_back({Kind::SaveFile, caption, {}});
  return PopOr(paths, QString{});
}

QString RecordingDialogs::ExistingFolder(QWidget*, const QString& caption, const QString&) {
  asked.push_back({Kind::Folder, caption, {}});
  return PopOr(paths, QString{});
}

std::optional<QColor> RecordingDialogs::Colour(QWidget*, const QColor& initial) {
  asked.push_back({Kind::Colour, {}, {}});
  // The starting colour is kept apart, so a test can check what each colour dialog opened with.
  colourStarts.push_back(initial);
  return PopOr(colours, std::optional<QColor>{});
}

int RecordingDialogs::Run(QDialog& dialog) {
  asked.push_back({Kind::Own, dialog.windowTitle(), {}});
  // Without runDialog the dialog is never shown and counts as Rejected, but it is still recorded
  // under its window title.
  if (!runDialog) return QDialog::Rejected;
  return runDialog(dialog);
}

}  // namespace ui_testing
