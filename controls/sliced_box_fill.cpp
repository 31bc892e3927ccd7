// SPDX-License-Identifier: MIT
#include "controls/sliced_box_fill.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

#include "controls/text_box.h"

namespace glyphveil {
namespace {

// Half a frame of work per slice, so that keys and paints between slices are
// answered within a frame.
constexpr qint64 kSliceBudgetNs = 8'000'000;
// How much text goes in (or out) at a time within a slice.
constexpr qsizetype kPieceChars = 4 * 1024;

// Where a piece starting at from ends: after the last line end within
// kPieceChars, else (a line longer than that) after the end of that line for a
// box that lays out a line whole, since a line inserted in parts would be laid
// out again for every part; a box that holds long lines in pieces takes it a
// piece at a time, never parting CR LF or a surrogate pair.
qsizetype PieceEnd(const QString& text, qsizetype from, bool midLine) {
    const qsizetype limit = std::min(text.size(), from + kPieceChars);
    if (limit == text.size()) return limit;
    // Only within the piece: searched back from there, a text of one long
    // line would be read to its start again for every piece.
    const qsizetype lastBreak = QStringView(text).sliced(from, limit - from).lastIndexOf(u'\n');
    if (lastBreak >= 0) return from + lastBreak + 1;
    if (midLine) {
        const bool parts = text.at(limit).isLowSurrogate() ||
                           (text.at(limit) == u'\n' && text.at(limit - 1) == u'\r');
        return parts ? limit - 1 : limit;
    }
    const qsizetype nextBreak = text.indexOf(QLatin1Char('\n'), limit);
    return nextBreak < 0 ? text.size() : nextBreak + 1;
}

}  // namespace

SlicedBoxFill::SlicedBoxFill(QPlainTextEdit* box, Undo undo)
    : QObject(box), box_(box), undo_(undo) {
    if (undo_ == Undo::None) box_->setUndoRedoEnabled(false);
}

void SlicedBoxFill::Replace(const QString& text) {
    Stop();
    ++run_;
    text_ = text;
    filled_.clear();
    done_ = 0;
    busy_ = true;
    joinEdit_ = false;
    // The user can't type into a text that is still arriving.
    wasReadOnly_ = box_->isReadOnly();
    box_->setReadOnly(true);
    // A box without undo empties at once; one with undo records what it
    // held, piece by piece.
    if (undo_ == Undo::None) EmptyBoxAtOnce(box_);
    RunSlice();
}

void SlicedBoxFill::Stop() {
    if (!busy_) return;
    busy_ = false;
    ++run_;
    text_.clear();
    box_->setReadOnly(wasReadOnly_);
}

void SlicedBoxFill::RunSlice() {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!RemoveSome()) {
            // The last piece ends the fill at once, however long it took: a
            // text that fits in one slice is in before Replace returns.
            if (done_ < text_.size()) InsertSome();
            if (done_ >= text_.size()) {
                Finish();
                return;
            }
        } else if (box_->document()->isEmpty()) {
            continue;  // the old text is gone; the new one's first piece follows at once
        }
        if (clock.nsecsElapsed() >= kSliceBudgetNs) break;
    }
    const quint64 run = run_;
    QTimer::singleShot(0, this, [this, run] {
        if (busy_ && run == run_) RunSlice();
    });
}

bool SlicedBoxFill::RemoveSome() {
    if (done_ > 0) return false;  // the old text is gone once insertion began
    QTextDocument* document = box_->document();
    const int end = document->characterCount() - 1;
    if (end <= 0) return false;
    QTextCursor cursor(document);
    if (joinEdit_)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    joinEdit_ = true;
    // From the end, so that what stays never moves.
    cursor.setPosition(std::max(0, end - static_cast<int>(kPieceChars)));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    return true;
}

void SlicedBoxFill::InsertSome() {
    const qsizetype end = PieceEnd(text_, done_, HoldsLinesInPieces(box_));
    QTextCursor cursor(box_->document());
    if (joinEdit_)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    joinEdit_ = true;
    cursor.movePosition(QTextCursor::End);
    InsertBoxText(box_, cursor, text_.sliced(done_, end - done_));
    cursor.endEditBlock();
    // Like setPlainText, the view starts at the top; moved while the text is
    // short, so that the move lays out no more than the first piece.
    if (done_ == 0) box_->moveCursor(QTextCursor::Start);
    done_ = end;
}

void SlicedBoxFill::Finish() {
    busy_ = false;
    filled_ = std::move(text_);
    text_.clear();
    filledRevision_ = box_->document()->revision();
    box_->setReadOnly(wasReadOnly_);
    emit Finished();
}

QString SlicedBoxFill::FilledTextIfUnchanged() const {
    if (busy_ || box_->document()->revision() != filledRevision_) return QString();
    return filled_;
}

}  // namespace glyphveil
