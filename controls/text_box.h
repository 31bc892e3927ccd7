// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QPlainTextEdit;

namespace glyphveil {

// The text of a box as the program handles it: lines separated by CR LF (the
// engine's line break; a lone LF would be coded as a character), every other
// character exactly as it stands. QPlainTextEdit::toPlainText() is not used
// because it turns no-break spaces into plain spaces.
QString BoxText(const QPlainTextEdit* box);

}  // namespace glyphveil
