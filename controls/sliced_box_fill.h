// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QString>
#include <QTextCursor>

class QPlainTextEdit;

namespace glyphveil {

// Replaces the whole text of a box a slice at a time, letting the window's
// events run between slices: a text box builds and lays out its lines on the
// window's thread, which for a text of some megabytes takes seconds, and the
// window must not freeze for that long. Each slice ends at a line end, so no
// line is laid out twice; a single line longer than a slice goes in whole,
// unless the box holds long lines in pieces (then it goes a piece at a time).
class SlicedBoxFill : public QObject {
    Q_OBJECT

public:
    enum class Undo {
        OneStep,  // the whole replacement is one edit the user can take back
        None,     // a box the program writes (its undo history is switched off)
    };

    SlicedBoxFill(QPlainTextEdit* box, Undo undo);

    // Starts replacing the box's text; a fill under way is stopped where it
    // stands first. Whatever fits in one slice is done before this returns.
    void Replace(const QString& text);
    // Stops a fill under way where it stands.
    void Stop();
    bool IsBusy() const { return busy_; }
    // The text the last fill put in, while the box has not changed since
    // (null otherwise): reading a box's text back costs time that grows with
    // the text, on the window's thread. BoxTextOfInserted gives what BoxText
    // would read.
    QString FilledTextIfUnchanged() const;

signals:
    void Finished();

private:
    void RunSlice();
    bool RemoveSome();
    void InsertSome();
    void Finish();

    QPlainTextEdit* box_;
    Undo undo_;
    QString text_;
    QString filled_;
    int filledRevision_ = -1;
    qsizetype done_ = 0;
    bool busy_ = false;
    bool joinEdit_ = false;  // later slices join the first one's undo step
    bool wasReadOnly_ = false;
    quint64 run_ = 0;  // a slice queued by an earlier Replace is ignored
};

}  // namespace glyphveil
