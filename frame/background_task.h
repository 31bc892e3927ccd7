// SPDX-License-Identifier: MIT
#pragma once
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <utility>

namespace glyphveil {

// Runs a window's slow jobs (reading a file, converting a text) on a worker
// thread of its own, one at a time, and hands each result back on the
// window's thread, so that the window keeps answering meanwhile. Destroying
// it waits for a job under way; results not yet handed back are dropped.
class BackgroundTask : public QObject {
public:
    explicit BackgroundTask(QObject* parent = nullptr) : QObject(parent) {
        pool_.setMaxThreadCount(1);
    }
    ~BackgroundTask() override { pool_.waitForDone(); }

    // work() runs on the worker and must touch nothing of the window;
    // done(result) then runs on the thread that owns this object.
    template <typename Work, typename Done>
    void Run(Work work, Done done) {
        pool_.start([this, work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            QMetaObject::invokeMethod(
                this,
                [done = std::move(done), result = std::move(result)]() mutable {
                    done(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }

private:
    QThreadPool pool_;
};

}  // namespace glyphveil
