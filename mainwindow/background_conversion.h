// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "controls/shown_lines.h"
#include "mainwindow/main_conversion.h"

namespace glyphveil {

class RandomSource;

// Converts the main window's texts on a worker thread, one at a time, so that
// a keystroke never waits for a whole text to be converted. The latest
// request wins: one made while a conversion runs waits (replacing any request
// already waiting), and only the result of the latest request is handed back;
// the results of older ones are dropped.
class BackgroundConversion : public QObject {
    Q_OBJECT

public:
    // What one conversion needs; the random source is made on the window's
    // thread and then used by the worker alone.
    struct Job {
        MainConversionOptions options;
        QString source;
        bool sourceAsInserted = false;  // source is a box's inserted text: BoxTextOfInserted first
        QString noScriptText;
        std::shared_ptr<RandomSource> random;
    };
    // Called when the worker is free, so that a burst of keystrokes costs one
    // copy of the text per conversion, not one per keystroke.
    using JobMaker = std::function<Job()>;

    explicit BackgroundConversion(QObject* parent = nullptr);
    // Waits for a running conversion; its result is dropped.
    ~BackgroundConversion() override;

    void Request(JobMaker makeJob);
    // Drops the result of everything requested so far.
    void Cancel();
    // A result is still to come (requested and neither handed back nor
    // cancelled).
    bool IsBusy() const { return expecting_; }

signals:
    // The result of the latest request, with the lines the result box shows.
    void Converted(std::shared_ptr<const ShownLines> result);

private:
    void Start(const JobMaker& makeJob);
    void OnDone(quint64 generation, std::shared_ptr<const ShownLines> result);

    QThreadPool worker_;
    JobMaker waiting_;
    bool running_ = false;
    bool expecting_ = false;
    quint64 generation_ = 0;  // of the latest request
};

}  // namespace glyphveil
