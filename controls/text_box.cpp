// SPDX-License-Identifier: MIT
#include "controls/text_box.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <QTextCursor>
#include <QTextDocument>

#include "controls/shown_lines.h"
#include "controls/source_box.h"
#include "controls/source_pieces.h"

namespace glyphveil {

QString BoxText(const QPlainTextEdit* box) {
    const QTextDocument* document = box->document();
    if (MayHoldPieces(document))
        return TextBetween(document, 0, document->characterCount() - 1, u"\r\n");
    QString text = document->toRawText();
    // Each line of the box is one block; blocks are parted by U+2029.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

QString BoxTextOfInserted(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;  // its LF ends it
        if (IsBoxLineEnd(c))
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out;
}

bool HoldsLinesInPieces(const QPlainTextEdit* box) {
    return qobject_cast<const SourceBox*>(box) != nullptr;
}

void InsertBoxText(const QPlainTextEdit* box, QTextCursor& cursor, const QString& text) {
    if (HoldsLinesInPieces(box))
        InsertInPieces(cursor, text);
    else
        cursor.insertText(text);
}

void EmptyBoxAtOnce(QPlainTextEdit* box) {
    QTextDocument* old = box->document();
    if (old->isEmpty()) return;
    auto* fresh = new QTextDocument(box);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    fresh->setDefaultFont(old->defaultFont());
    fresh->setUndoRedoEnabled(old->isUndoRedoEnabled());
    fresh->setDocumentMargin(old->documentMargin());
    // Parented to the box, not to its inner control, so that the box lets go
    // of it without deleting it here.
    old->setParent(nullptr);
    box->setDocument(fresh);
    old->moveToThread(nullptr);
    QThreadPool::globalInstance()->start([old] { delete old; });
}

void ReplaceBoxText(QPlainTextEdit* box, const QString& text) {
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    InsertBoxText(box, cursor, text);
    cursor.endEditBlock();
    // Like setPlainText: the view starts at the top of the new text.
    box->moveCursor(QTextCursor::Start);
}

}  // namespace glyphveil
