// Blocking and posted calls into the user-interface thread.
#include "ui/ui_thread.h"

#include <QMetaObject>
#include <QThread>

void RunOnUiThread(QObject* context, const std::function<void()>& work) {
  if (QThread::currentThread() == context->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(context, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

void PostToUiThread(QObject* context, std::function<void()> work) {
  QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}
