// Waiting in a test for what a file job of the window gives.
#pragma once

#include <QFuture>
#include <QTest>
#include <QtGlobal>

// Runs the event loop until the job has its result, and gives it. A job that
// never ends stops the test program at once rather than hanging it.
inline bool finished(const QFuture<bool>& future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        qFatal("A file job did not finish within a minute.");
    return future.result();
}
