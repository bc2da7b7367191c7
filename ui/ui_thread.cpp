// Blocking and posted calls into the user-interface thread.
#include "ui/ui_thread.h"

#include <QMetaObject>
#include <QThread>
#include <memory>

namespace {

// Qt's queue is locked with futexes that ThreadSanitizer cannot see; these
// tell it that the worker's writes before a hand-off are seen after it, and
// the other way round. They are nothing in every other build.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
void Acquire(void* address) { __tsan_acquire(address); }
void Release(void* address) { __tsan_release(address); }
#else
void Acquire(void*) {}
void Release(void*) {}
#endif

}  // namespace

void RunOnUiThread(QObject* context, const std::function<void()>& work) {
  if (QThread::currentThread() == context->thread()) {
    work();
    return;
  }
  char handOff = 0;
  Release(&handOff);
  QMetaObject::invokeMethod(
      context,
      [&work, &handOff] {
        Acquire(&handOff);
        work();
        Release(&handOff);
      },
      Qt::BlockingQueuedConnection);
  Acquire(&handOff);
}

void PostToUiThread(QObject* context, std::function<void()> work) {
  auto handOff = std::make_shared<char>(0);
  Release(handOff.get());
  QMetaObject::invokeMethod(
      context,
      [work = std::move(work), handOff] {
        Acquire(handOff.get());
        work();
      },
      Qt::QueuedConnection);
}
