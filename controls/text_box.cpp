// SPDX-License-Identifier: MIT
#include "controls/text_box.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace glyphveil {

QString BoxText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    // Each line of the box is one block; blocks are parted by U+2029.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void ReplaceBoxText(QPlainTextEdit* box, const QString& text) {
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    // Like setPlainText: the view starts at the top of the new text.
    box->moveCursor(QTextCursor::Start);
}

}  // namespace glyphveil
