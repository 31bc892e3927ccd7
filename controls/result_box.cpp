// SPDX-License-Identifier: MIT
#include "controls/result_box.h"

#include <QMimeData>
#include <QTextBlock>

namespace glyphveil {

ResultBox::ResultBox(QWidget* parent) : QPlainTextEdit(parent) { setReadOnly(true); }

void ResultBox::SetResult(std::shared_ptr<const ShownLines> lines) { lines_ = std::move(lines); }

// Without a result, or with no selection, Qt's own copy is used.
QMimeData* ResultBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    if (!lines_ || !cursor.hasSelection()) return QPlainTextEdit::createMimeDataFromSelection();
    // Maps a box position to a text position: the block gives the shown line, the offset within it
    // the column. With 1024-character pieces, position 10 of the second piece of a leading long
    // line maps to 1024 + 10 = 1034.
    const auto at = [&](int position) {
        const QTextBlock block = document()->findBlock(position);
        return lines_->TextPosition(block.blockNumber(), position - block.position());
    };
    const qsizetype from = at(cursor.selectionStart());
    const qsizetype to = at(cursor.selectionEnd());
    auto* mime = new QMimeData;
    // The max keeps the length at zero or more, giving an empty text rather than a negative slice.
    mime->setText(lines_->text.sliced(from, std::max<qsizetype>(0, to - from)));
    return mime;
}

}  // namespace glyphveil
