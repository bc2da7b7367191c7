// The self-pipe between the signal handler and the event loop.
#include "ui/signal_close.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>

namespace {

// Written only by the handler, which may do nothing but write().
volatile std::sig_atomic_t signalPipe = -1;

void OnSignal(int) {
  if (signalPipe < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe, &byte, 1);
}

void SetHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

SignalClose::SignalClose(QWidget& window, std::function<void()> close) : window_(window), close_(std::move(close)) {
  if (!close_) close_ = [&window] { window.close(); };
  if (pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  signalPipe = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    CloseDialogsThenWindow();
  });
  SetHandler(OnSignal);
}

// A modal dialog runs its own event loop: it ends first (as if cancelled), so
// that the code which opened it returns before the window closes.
void SignalClose::CloseDialogsThenWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog && dialog->isVisible()) dialog->reject();
  }
  QTimer::singleShot(0, &window_, close_);
}

SignalClose::~SignalClose() {
  if (pipe_[0] < 0) return;
  SetHandler(SIG_DFL);
  signalPipe = -1;
  notifier_->setEnabled(false);
  close(pipe_[0]);
  close(pipe_[1]);
}
