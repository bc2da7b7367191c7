// Work handed to the user-interface thread from a worker: posted work runs
// there in order, a blocking call returns once its work has run and sees what
// it wrote, and work for a window that is gone is dropped.
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "ui/support/ui_fixture.h"
#include "ui/ui_thread.h"

class UiThreadTest : public QObject {
  Q_OBJECT
 private slots:
  void postedWorkRunsOnTheUiThreadInOrder() {
    QObject context;
    std::vector<int> order;
    bool onUiThread = true;
    std::thread worker([&] {
      for (int i = 0; i < 200; ++i) {
        PostToUiThread(&context, [&, i] {
          order.push_back(i);
          onUiThread = onUiThread && QThread::currentThread() == context.thread();
        });
      }
    });
    worker.join();
    QTRY_COMPARE(order.size(), std::size_t{200});
    for (int i = 0; i < 200; ++i) QCOMPARE(order[static_cast<std::size_t>(i)], i);
    QVERIFY(onUiThread);
  }

  void aBlockingCallReturnsAfterItsWorkAmongPostedOnes() {
    QObject context;
    std::vector<int> seen;  // written on the UI thread, read by the workers after their calls
    std::atomic<int> finished{0};
    std::atomic<int> unseen{0};  // calls that returned before their work had run
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
      workers.emplace_back([&, w] {
        for (int i = 0; i < 50; ++i) {
          PostToUiThread(&context, [&seen, w] { seen.push_back(-w); });
          int value = 0;
          RunOnUiThread(&context, [&] {
            seen.push_back(w * 100 + i);
            value = static_cast<int>(seen.size());
          });
          if (value == 0) ++unseen;
        }
        ++finished;
      });
    }
    QTRY_COMPARE(finished.load(), 4);
    for (std::thread& worker : workers) worker.join();
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), std::size_t{400});
    QCOMPARE(unseen.load(), 0);
  }

  void workForAContextThatIsGoneIsDropped() {
    auto context = std::make_unique<QObject>();
    bool ran = false;
    std::thread([&] { PostToUiThread(context.get(), [&ran] { ran = true; }); }).join();
    context.reset();
    QObject other;
    bool otherRan = false;
    std::thread([&] { PostToUiThread(&other, [&otherRan] { otherRan = true; }); }).join();
    QTRY_VERIFY(otherRan);
    QVERIFY(!ran);
  }
};

GALVORA_UI_TEST_MAIN(UiThreadTest)
#include "ui_thread_test.moc"
