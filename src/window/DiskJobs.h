// Work that waits on the disk, run off the GUI thread and reported back on it,
// so that the window answers however slow the disk.
//
// A write runs on a thread of this object's own, which its destructor waits
// for: a save that has begun is never cut off. A read (or a look whether a
// file changed) runs on a thread that nobody waits for: a read that never
// returns, from a hung network file, is abandoned and the process may still
// exit.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <thread>
#include <utility>

class DiskJobs final : public QObject {
    Q_OBJECT

public:
    enum class Kind { Read, Check, Write };
    // Runs on the job's thread before its work: a test puts a slow or a hung
    // disk there.
    using Hook = std::function<void(Kind)>;

    explicit DiskJobs(QObject* parent = nullptr);
    ~DiskJobs() override;
    DiskJobs(const DiskJobs&) = delete;
    DiskJobs& operator=(const DiskJobs&) = delete;

    void setHook(Hook hook) { hook_ = std::make_shared<const Hook>(std::move(hook)); }

    // Runs `work` off the GUI thread, then `done` with its result on this
    // object's thread, unless this object is gone by then.
    template <class T>
    void run(Kind kind, std::function<T()> work, std::function<void(T)> done) {
        auto job = [work = std::move(work), hook = hook_, kind] {
            if (*hook) (*hook)(kind);
            return work();
        };
        auto* watcher = new QFutureWatcher<T>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)] {
            watcher->deleteLater();
            done(watcher->future().takeResult());
        });
        watcher->setFuture(kind == Kind::Write ? QtConcurrent::run(&writes_, std::move(job))
                                               : detached<T>(std::move(job)));
    }

private:
    template <class T, class Job>
    static QFuture<T> detached(Job job) {
        QPromise<T> promise;
        QFuture<T> future = promise.future();
        promise.start();
        std::thread([promise = std::move(promise), job = std::move(job)]() mutable {
            promise.addResult(job());
            promise.finish();
        }).detach();
        return future;
    }

    QThreadPool writes_;
    std::shared_ptr<const Hook> hook_ = std::make_shared<const Hook>();
};
