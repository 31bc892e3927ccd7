// SPDX-License-Identifier: MIT
#include "controls/text_box.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace glyphveil {

QString BoxText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    // Each line of the box is one block; blocks are parted by U+2029.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

}  // namespace glyphveil
