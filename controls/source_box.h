// SPDX-License-Identifier: MIT
#pragma once
#include <QPlainTextEdit>

namespace glyphveil {

// The box a source text is typed, pasted or dropped into. Its long lines are
// held in pieces (source_pieces.h), so that typing into one line of a
// minified page lays out a short block, not the whole line; its text (BoxText,
// copies, drags) is the text without the breaks between pieces. A narrow
// margin beside the text shows a hook at every piece that continues the line
// above it, so that nobody takes a piece break for a line end.
class SourceBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SourceBox(QWidget* parent = nullptr);

protected:
    // Enter makes a real line end (at a piece break it turns the break into
    // one); Backspace and Delete next to a break remove the character beyond
    // it, and the arrow keys step over a break and a character at once, so
    // each key still acts on one character of the text.
    void keyPressEvent(QKeyEvent* event) override;
    // Paste and text drops: long lines go in as pieces.
    void insertFromMimeData(const QMimeData* source) override;
    // A copied or dragged selection is the text without piece breaks.
    QMimeData* createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void StartLine();
    bool DeleteBeyondBreak(bool forward);
    // Whether positions a and b are the two sides of one piece break.
    bool OnlyBreakBetween(int a, int b) const;
    int MarginWidth() const;
    void PlaceMargin();
    void PaintMargin(QPaintEvent* event);

    QWidget* margin_ = nullptr;
};

}  // namespace glyphveil
