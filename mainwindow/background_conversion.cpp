// SPDX-License-Identifier: MIT
#include "mainwindow/background_conversion.h"

#include <QMetaObject>

#include "controls/text_box.h"

namespace glyphveil {

BackgroundConversion::BackgroundConversion(QObject* parent) : QObject(parent) {
    // One conversion at a time: a newer one only has to wait for the one
    // running, never for a queue of stale ones.
    worker_.setMaxThreadCount(1);
}

BackgroundConversion::~BackgroundConversion() {
    Cancel();
    worker_.waitForDone();
}

void BackgroundConversion::Request(JobMaker makeJob) {
    ++generation_;
    expecting_ = true;
    if (running_)
        waiting_ = std::move(makeJob);
    else
        Start(makeJob);
}

void BackgroundConversion::Cancel() {
    ++generation_;
    waiting_ = nullptr;
    expecting_ = false;
}

void BackgroundConversion::Start(const JobMaker& makeJob) {
    running_ = true;
    const quint64 generation = generation_;
    worker_.start([this, generation, job = makeJob()] {
        const std::shared_ptr<RandomSource> random = job.random;
        const QString source = job.sourceAsInserted ? BoxTextOfInserted(job.source) : job.source;
        auto result = std::make_shared<const ShownLines>(ShowLines(
            ConvertMainText(job.options, source, job.noScriptText, [random] { return random; })));
        // Queued to this object: it runs on the window's thread, and is
        // discarded if the object is gone by then.
        QMetaObject::invokeMethod(
            this, [this, generation, result] { OnDone(generation, result); }, Qt::QueuedConnection);
    });
}

void BackgroundConversion::OnDone(quint64 generation, std::shared_ptr<const ShownLines> result) {
    running_ = false;
    if (waiting_) {
        const JobMaker next = std::move(waiting_);
        waiting_ = nullptr;
        Start(next);
        return;
    }
    if (generation != generation_) return;
    expecting_ = false;
    emit Converted(std::move(result));
}

}  // namespace glyphveil
