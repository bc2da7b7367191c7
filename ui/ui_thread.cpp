// Blocking and posted calls into the user-interface thread. The work travels
// in a queue of our own, behind a standard mutex: Qt's event queue is locked
// with futexes that ThreadSanitizer cannot see, so work carried inside Qt's
// events would look to it like a race between the worker and the window. Qt's
// event carries only the wake-up.
#include "ui/ui_thread.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <deque>
#include <mutex>

namespace {

struct HandedOff {
  QPointer<QObject> context;  // null once the context is gone: the work is dropped
  std::function<void()> work;
};

std::mutex handOffMutex;
std::deque<HandedOff> handedOff;  // guarded by handOffMutex, in the order handed off

void HandOff(QObject* context, std::function<void()> work) {
  std::lock_guard lock(handOffMutex);
  handedOff.push_back({context, std::move(work)});
}

// The next work for a context of the calling thread, dropping on the way the
// work whose context is gone; none when there is nothing left for this thread.
std::function<void()> TakeNext() {
  std::lock_guard lock(handOffMutex);
  QThread* const thread = QThread::currentThread();
  for (auto it = handedOff.begin(); it != handedOff.end();) {
    if (!it->context) {
      it = handedOff.erase(it);
    } else if (it->context->thread() == thread) {
      std::function<void()> work = std::move(it->work);
      handedOff.erase(it);
      return work;
    } else {
      ++it;
    }
  }
  return {};
}

// Runs, in order, every work handed to this thread so far: a wake-up may find
// the work of a later one, which then finds nothing.
void RunHandedOff() {
  while (std::function<void()> work = TakeNext()) {
    work();
    // Passing the mutex after the work lets the waiting caller see what it wrote.
    std::lock_guard lock(handOffMutex);
  }
}

}  // namespace

void RunOnUiThread(QObject* context, const std::function<void()>& work) {
  if (QThread::currentThread() == context->thread()) {
    work();
    return;
  }
  HandOff(context, [&work] { work(); });
  QMetaObject::invokeMethod(context, [] { RunHandedOff(); }, Qt::BlockingQueuedConnection);
  std::lock_guard lock(handOffMutex);
}

void PostToUiThread(QObject* context, std::function<void()> work) {
  HandOff(context, std::move(work));
  QMetaObject::invokeMethod(context, [] { RunHandedOff(); }, Qt::QueuedConnection);
}
