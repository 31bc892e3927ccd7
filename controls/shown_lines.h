// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <vector>

namespace glyphveil {

// A long text as a read-only box shows it. A text box lays out a whole line
// again at every change that reaches it, which for one line of some hundred
// kilobytes takes the window's thread a large part of a second; so lines
// longer than a limit are shown cut into pieces of that length, as a wrapped
// line would be. The text itself is kept as it stands: the cuts exist only in
// the box.
struct ShownLines {
    QString text;                       // the text as it stands
    QString shown;                      // what the box holds: lines parted by '\n'
    std::vector<qsizetype> lineStarts;  // where each line of shown begins in text
    // Where a box position (line, column within that line) lies in text.
    qsizetype TextPosition(int line, int column) const;
};

// How long a line the box shows in one piece: one such line lays out in well
// under a millisecond.
constexpr qsizetype kLongestShownLine = 1024;

// Pure, so that a worker can make it: a line end is CR LF, a lone CR or LF,
// U+2029 or the frame marks U+FDD0 and U+FDD1, as a text box takes them. A cut
// never parts a surrogate pair.
ShownLines ShowLines(QString text, qsizetype longestLine = kLongestShownLine);

// Whether a text box takes c as a line end (CR LF counts once).
bool IsBoxLineEnd(QChar c);

// Where a piece of a long line that starts at from ends when it may hold
// longest characters: at most longest on, never after lineEnd, and never
// between the halves of a surrogate pair. Every box that shows long lines in
// pieces cuts them here. With longest of 2 or more the piece is never empty.
qsizetype PieceCut(QStringView text, qsizetype from, qsizetype lineEnd, qsizetype longest);

}  // namespace glyphveil
