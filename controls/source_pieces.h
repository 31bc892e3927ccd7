// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringView>

#include "controls/shown_lines.h"

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace glyphveil {

// A box people type into lays out the whole block being edited at every
// keystroke, and one line of a minified page is a hundred kilobytes. So a
// source box holds each long line as several blocks ("pieces"). The block
// separator that starts a continuation piece carries a mark in its character
// format: the mark goes wherever that one character goes (undo, redo, a
// deleted range that merges two blocks), so no list of cuts has to be kept in
// step with the edits. The box's text is its blocks with the marked
// separators dropped.

// Whether block continues the line of the block before it.
bool ContinuesLine(const QTextBlock& block);

// Inserts text at the cursor, in place of its selection, as one edit: each
// line end of the text (as IsBoxLineEnd takes them) becomes a real line end,
// and long lines go in as marked pieces of at most longest characters (at
// least 2). The text already in the cursor's block counts towards the first
// piece.
void InsertInPieces(QTextCursor& cursor, QStringView text, qsizetype longest = kLongestShownLine);

// Turns the marked separator that starts block into a real line end.
void EndLineBefore(const QTextBlock& block);

// False when the document holds no marked separator for sure (nothing marked
// was ever put into it), which lets a reader take the quick way.
bool MayHoldPieces(const QTextDocument* document);

// The text from one document position to another: marked separators
// dropped, real line ends as lineEnd, every other character as it stands.
QString TextBetween(const QTextDocument* document, int from, int to, QStringView lineEnd);

}  // namespace glyphveil
