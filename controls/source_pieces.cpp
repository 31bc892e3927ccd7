// SPDX-License-Identifier: MIT
#include "controls/source_pieces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace glyphveil {
namespace {

// The mark's property in a separator's character format. Qt leaves the
// properties from UserProperty on to the program.
constexpr int kContinuesLine = QTextFormat::UserProperty + 24;

QTextCharFormat MarkedFormat() {
    QTextCharFormat format;
    format.setProperty(kContinuesLine, true);
    return format;
}

// For each format index of the document, whether a separator of that format
// is marked.
std::vector<bool> MarkedFormats(const QTextDocument* document) {
    const QList<QTextFormat> formats = document->allFormats();
    std::vector<bool> marked(formats.size());
    for (qsizetype i = 0; i < formats.size(); ++i)
        marked[i] = formats[i].boolProperty(kContinuesLine);
    return marked;
}

}  // namespace

bool ContinuesLine(const QTextBlock& block) {
    return block.isValid() && block.charFormat().boolProperty(kContinuesLine);
}

void InsertInPieces(QTextCursor& cursor, QStringView text, qsizetype longest) {
    Q_ASSERT(longest >= 2);
    // Characters take the plain format the box gives typed text, so that a
    // line end typed later next to them is never marked by copying theirs.
    const QTextCharFormat plain;
    const QTextCharFormat marked = MarkedFormat();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    qsizetype room = longest - cursor.positionInBlock();
    qsizetype at = 0;
    for (;;) {
        qsizetype end = at;
        while (end < text.size() && !IsBoxLineEnd(text.at(end))) ++end;
        while (at < end) {
            // Fewer than two places left might part a surrogate pair.
            if (room < 2) {
                cursor.insertBlock(blockFormat, marked);
                room = longest;
            }
            const qsizetype cut = PieceCut(text, at, end, room);
            cursor.insertText(text.sliced(at, cut - at).toString(), plain);
            // The rest of a long line starts a piece of its own.
            room = cut < end ? 0 : room - (cut - at);
            at = cut;
        }
        if (end == text.size()) break;
        cursor.insertBlock(blockFormat, plain);
        room = longest;
        const bool crLf =
            text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n';
        at = end + (crLf ? 2 : 1);
    }
    cursor.endEditBlock();
}

void EndLineBefore(const QTextBlock& block) {
    if (!ContinuesLine(block)) return;
    QTextCursor cursor(const_cast<QTextDocument*>(block.document()));
    cursor.setPosition(block.position() - 1);
    cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(QTextCharFormat());
}

bool MayHoldPieces(const QTextDocument* document) {
    const std::vector<bool> marked = MarkedFormats(document);
    return std::find(marked.begin(), marked.end(), true) != marked.end();
}

QString TextBetween(const QTextDocument* document, int from, int to, QStringView lineEnd) {
    auto* doc = const_cast<QTextDocument*>(document);
    const int last = document->characterCount() - 1;  // the end has a separator of its own
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    QString raw;
    if (from == 0 && to == last) {
        raw = document->toRawText();
    } else {
        QTextCursor range(doc);
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        raw = range.selectedText();  // separators as U+2029, nothing else changed
    }
    const std::vector<bool> marked = MarkedFormats(document);
    QString text;
    text.reserve(raw.size() + raw.size() / 16);
    int at = from;  // the next document position not yet copied
    for (QTextBlock block = document->findBlock(from).next(); block.isValid();
         block = block.next()) {
        const int separator = block.position() - 1;
        if (separator >= to) break;
        text += QStringView(raw).sliced(at - from, separator - at);
        const int format = block.charFormatIndex();
        if (format < 0 || format >= static_cast<int>(marked.size()) || !marked[format])
            text += lineEnd;
        at = separator + 1;
    }
    text += QStringView(raw).sliced(at - from, to - at);
    return text;
}

}  // namespace glyphveil
