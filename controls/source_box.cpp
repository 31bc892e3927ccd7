// SPDX-License-Identifier: MIT
#include "controls/source_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <cstdlib>
#include <functional>

#include "controls/source_pieces.h"

namespace glyphveil {
namespace {

// A strip painted by its owner.
class Strip : public QWidget {
public:
    // Hands painting to the given function, so the box draws the margin from its own layout.
    Strip(QWidget* parent, std::function<void(QPaintEvent*)> paint)
        : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent* event) override { paint_(event); }

private:
    std::function<void(QPaintEvent*)> paint_;
};

}  // namespace

SourceBox::SourceBox(QWidget* parent) : QPlainTextEdit(parent) {
    margin_ = new Strip(this, [this](QPaintEvent* event) { PaintMargin(event); });
    margin_->setObjectName(QStringLiteral("ContinuationMargin"));
    // On a scroll the margin scrolls by the same dy; otherwise only the rows the view repainted
    // are repainted in the margin.
    connect(this, &QPlainTextEdit::updateRequest, margin_, [this](const QRect& rect, int dy) {
        if (dy != 0)
            margin_->scroll(0, dy);
        else
            margin_->update(0, rect.y(), margin_->width(), rect.height());
    });
    // Placed once here; a resize of the box or its view and a font change place it again.
    PlaceMargin();
}

void SourceBox::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly()) {
        bool done = false;
        if (event->matches(QKeySequence::InsertParagraphSeparator)) {
            StartLine();
            done = true;
        } else if (event->key() == Qt::Key_Backspace &&
                   !(event->modifiers() & ~Qt::ShiftModifier)) {
            // False where no piece break is next to the cursor, so Qt's own deletion runs below.
            done = DeleteBeyondBreak(false);
        } else if (event->matches(QKeySequence::Delete)) {
            done = DeleteBeyondBreak(true);
        }
        if (done) {
            event->accept();
            ensureCursorVisible();
            return;
        }
    }
    // Kept so that after Qt's move the box can tell whether the cursor only crossed a break, which
    // is a position in the document but no character of the text.
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    // A key that only stepped over a piece break steps on over a character,
    // as it would have without the break.
    const bool step = event->matches(QKeySequence::MoveToNextChar) ||
                      event->matches(QKeySequence::MoveToPreviousChar) ||
                      event->matches(QKeySequence::SelectNextChar) ||
                      event->matches(QKeySequence::SelectPreviousChar);
    // The same key runs again for one more position. With a piece ending at 100 and the next
    // starting at 101, Right goes to 101 and then to 102.
    if (step && OnlyBreakBetween(before, textCursor().position()))
        QPlainTextEdit::keyPressEvent(event);
}

bool SourceBox::OnlyBreakBetween(int a, int b) const {
    if (std::abs(a - b) != 1) return false;
    const QTextBlock later = document()->findBlock(std::max(a, b));
    // The positions must be adjacent, and the later one must start a block that continues the
    // line.
    return later.position() == std::max(a, b) && ContinuesLine(later);
}

void SourceBox::StartLine() {
    // Not Qt's own: it gives the new separator the character format at the
    // cursor, which at the start of a piece is the mark.
    QTextCursor cursor = textCursor();
    // One edit block, so the removed selection and the new line end are one undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextBlock block = cursor.block();
    // At the start of a continuing piece, the break before it becomes a line end and the cursor
    // stays.
    if (cursor.atBlockStart() && ContinuesLine(block)) {
        EndLineBefore(block);
    } else if (cursor.atBlockEnd() && ContinuesLine(block.next())) {
        const QTextBlock next = block.next();
        EndLineBefore(next);
        cursor.setPosition(next.position());
    } else {
        // An empty character format, so the new block takes no mark from the cursor.
        cursor.insertBlock(cursor.blockFormat(), QTextCharFormat());
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool SourceBox::DeleteBeyondBreak(bool forward) {
    const QTextCursor cursor = textCursor();
    // With a selection, Qt's own deletion removes it.
    if (cursor.hasSelection()) return false;
    QTextCursor at(document());
    if (forward) {
        if (!cursor.atBlockEnd()) return false;
        QTextBlock block = cursor.block().next();
        if (!ContinuesLine(block)) return false;
        // Empty pieces hold no character to take.
        while (block.length() == 1 && ContinuesLine(block.next())) block = block.next();
        at.setPosition(block.position());
        at.deleteChar();
    } else {
        if (!cursor.atBlockStart()) return false;
        QTextBlock block = cursor.block();
        if (!ContinuesLine(block)) return false;
        while (block.previous().length() == 1 && ContinuesLine(block.previous()))
            block = block.previous();
        // One before the piece's start is the end of the block above; deletePreviousChar there
        // removes that block's last character.
        at.setPosition(block.position() - 1);
        at.deletePreviousChar();
    }
    return true;
}

void SourceBox::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source || !source->hasText()) return;
    QTextCursor cursor = textCursor();
    // InsertInPieces puts the pasted text in at the cursor and leaves the cursor after it, which
    // then becomes the box's cursor.
    InsertInPieces(cursor, source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData* SourceBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return QPlainTextEdit::createMimeDataFromSelection();
    auto* mime = new QMimeData;
    // The selection is read through TextBetween, given "\n" as the line end.
    mime->setText(TextBetween(document(), cursor.selectionStart(), cursor.selectionEnd(), u"\n"));
    return mime;
}

void SourceBox::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    PlaceMargin();
}

bool SourceBox::viewportEvent(QEvent* event) {
    // The view shrinks when a scroll bar appears; the margin goes with it,
    // clear of the bar.
    if (event->type() == QEvent::Resize) PlaceMargin();
    return QPlainTextEdit::viewportEvent(event);
}

void SourceBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) PlaceMargin();
}

// The width is one digit's advance plus 2 pixels, so the margin follows the font.
int SourceBox::MarginWidth() const { return fontMetrics().horizontalAdvance(u'0') + 2; }

void SourceBox::PlaceMargin() {
    const int width = MarginWidth();
    // Setting the margins lays out the view again, which comes back here through viewportEvent, so
    // they are set only when they differ.
    if (viewportMargins().left() != width) setViewportMargins(width, 0, 0, 0);
    const QRect view = viewport()->geometry();
    // The margin sits just left of the view, in the space the viewport margin leaves.
    margin_->setGeometry(view.left() - width, view.top(), width, view.height());
}

void SourceBox::PaintMargin(QPaintEvent* event) {
    QPainter painter(margin_);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::PlaceholderText));
    // The pen grows with the font: a line height of 24 gives 2 pixels, and anything under 12 gives
    // 1.
    pen.setWidthF(std::max(1.0, fontMetrics().height() / 12.0));
    painter.setPen(pen);
    const QPointF offset = contentOffset();
    const qreal w = margin_->width();
    const qreal h = fontMetrics().height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF shape = blockBoundingGeometry(block).translated(offset);
        // Blocks are walked from the first visible one until one starts below the area being
        // repainted.
        if (shape.top() > event->rect().bottom()) break;
        if (!block.isVisible() || shape.bottom() < event->rect().top() || !ContinuesLine(block))
            continue;
        // A hook from above, turning right into the piece: the line goes on.
        const qreal top = shape.top();
        QPainterPath hook;
        // Points are fractions of the margin width and line height, so the hook scales with both:
        // a vertical stroke, a turn right, and an arrowhead.
        hook.moveTo(w * 0.3, top + h * 0.15);
        hook.lineTo(w * 0.3, top + h * 0.55);
        hook.lineTo(w * 0.85, top + h * 0.55);
        hook.moveTo(w * 0.6, top + h * 0.35);
        hook.lineTo(w * 0.85, top + h * 0.55);
        hook.lineTo(w * 0.6, top + h * 0.75);
        painter.drawPath(hook);
    }
}

}  // namespace glyphveil
