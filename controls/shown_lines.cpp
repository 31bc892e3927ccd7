// SPDX-License-Identifier: MIT
#include "controls/shown_lines.h"

#include <algorithm>

namespace glyphveil {
bool IsBoxLineEnd(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);
}

qsizetype PieceCut(QStringView text, qsizetype from, qsizetype lineEnd, qsizetype longest) {
    qsizetype cut = std::min(lineEnd, from + longest);
    // A cut landing on the second half of a pair steps back one. With from 0, longest 4 and a low
    // surrogate at 4, the cut is 3. The cut > from + 1 test keeps the piece non-empty.
    if (cut < lineEnd && cut > from + 1 && text.at(cut).isLowSurrogate()) --cut;
    return cut;
}

qsizetype ShownLines::TextPosition(int line, int column) const {
    // Line and column are clamped: a line past the end takes the last line start, a negative
    // column counts as 0, and the result never passes the text's end.
    if (lineStarts.empty() || line < 0) return 0;
    const size_t index = std::min(static_cast<size_t>(line), lineStarts.size() - 1);
    return std::min(text.size(), lineStarts[index] + std::max(0, column));
}

ShownLines ShowLines(QString text, qsizetype longestLine) {
    ShownLines lines;
    lines.text = std::move(text);
    const QString& t = lines.text;
    // Reserves one extra character for each '\n' that parts pieces.
    lines.shown.reserve(t.size() + t.size() / std::max<qsizetype>(longestLine, 1) + 1);
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < t.size() && !IsBoxLineEnd(t.at(end))) ++end;
        // One line of the text, in pieces of at most longestLine.
        qsizetype piece = start;
        // A do-while, so an empty line still gets a line start and an empty shown line.
        do {
            const qsizetype cut = PieceCut(t, piece, end, longestLine);
            if (piece > start) lines.shown += u'\n';
            lines.lineStarts.push_back(piece);
            lines.shown += QStringView(t).sliced(piece, cut - piece);
            piece = cut;
        } while (piece < end);
        if (end == t.size()) break;
        // CR LF is skipped as one line end: in "a\r\nb" the end is 1 and the next line starts at
        // 3.
        start = end + (t.at(end) == u'\r' && end + 1 < t.size() && t.at(end + 1) == u'\n' ? 2 : 1);
        lines.shown += u'\n';  // a text ending in a line end has an empty last line
    }
    return lines;
}

}  // namespace glyphveil
