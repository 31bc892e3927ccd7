// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QPlainTextEdit;
class QTextCursor;

namespace glyphveil {

// The text of a box as the program handles it: lines separated by CR LF (the
// engine's line break; a lone LF would be coded as a character), every other
// character exactly as it stands. QPlainTextEdit::toPlainText() is not used
// because it turns no-break spaces into plain spaces. The breaks between the
// pieces of a long line in a source box are no part of the text.
QString BoxText(const QPlainTextEdit* box);

// Whether the box holds long lines in pieces (a SourceBox).
bool HoldsLinesInPieces(const QPlainTextEdit* box);

// Inserts text at the cursor of a box's document in place of its selection,
// the way that box holds a text: the one road by which the program's own
// writes and the user's pastes reach a box.
void InsertBoxText(const QPlainTextEdit* box, QTextCursor& cursor, const QString& text);

// What BoxText gives for a box whose whole text was inserted as text: a text
// box takes CR LF, a lone CR or LF, U+2029 and the frame marks U+FDD0 and
// U+FDD1 each as one line end. Pure, so it can run off the window's thread.
QString BoxTextOfInserted(const QString& text);

// Empties a box the program writes (no undo) without the wait: it takes a
// fresh document, and the old one, which may hold megabytes whose freeing
// takes the window's thread a tenth of a second and more, is freed on
// another thread.
void EmptyBoxAtOnce(QPlainTextEdit* box);

// Replaces the whole text of a box as one edit the user can take back with
// Ctrl+Z (setPlainText and clear() would wipe the box's undo history).
void ReplaceBoxText(QPlainTextEdit* box, const QString& text);

}  // namespace glyphveil
