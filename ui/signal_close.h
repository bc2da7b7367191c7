// SIGTERM and SIGINT close a window the way its close box does: a signal
// handler writes to a pipe, and the event loop reads it and closes the window.
#pragma once

#include <QObject>
#include <array>
#include <functional>

class QSocketNotifier;
class QWidget;

class SignalClose : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers for `window`; the previous handlers return when this
  // goes. `close` closes the window (its close() when not given).
  explicit SignalClose(QWidget& window, std::function<void()> close = {});
  ~SignalClose() override;
  SignalClose(const SignalClose&) = delete;
  SignalClose& operator=(const SignalClose&) = delete;

 private:
  void CloseDialogsThenWindow();

  QWidget& window_;
  std::function<void()> close_;
  std::array<int, 2> pipe_{-1, -1};
  QSocketNotifier* notifier_ = nullptr;
};
