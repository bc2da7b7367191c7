// Carrying out work on the user-interface thread for a worker: waiting for it
// (window actions) or posting it (progress). On the user-interface thread itself
// the work runs at once.
#pragma once

#include <QObject>
#include <functional>

// Runs `work` in `context`'s thread and returns when it has run.
void RunOnUiThread(QObject* context, const std::function<void()>& work);
// Queues `work` for `context`'s thread and returns at once.
void PostToUiThread(QObject* context, std::function<void()> work);
