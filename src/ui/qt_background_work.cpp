/*
 * Runs work on a second thread while a local event loop keeps the calling thread responsive, and
 * lets that work hand calls back to the application's thread.
 */
#include "ui/qt_background_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <thread>

namespace tle {

void QtBackgroundWork::RunAside(const std::function<void()>& work) {
    QEventLoop waiting;
    std::thread worker([&] {
        work();
        // Queued, so the quit still takes effect when the work ends before exec has started.
        QMetaObject::invokeMethod(
            &waiting, [&waiting] { waiting.quit(); }, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
}

void QtBackgroundWork::OnWindowThread(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to one's own thread would deadlock, so here the call runs directly.
    if (QThread::currentThread() == app->thread()) {
        call();
    } else {
        QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
    }
}

}  // namespace tle
