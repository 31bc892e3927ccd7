// SPDX-License-Identifier: MIT
// A source box holds long lines in pieces, yet its text, every edit of it,
// undo and redo, and everything copied out of it are exactly the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <functional>

#include "controls/shown_lines.h"
#include "controls/sliced_box_fill.h"
#include "controls/source_box.h"
#include "controls/text_box.h"

namespace glyphveil::test {
namespace {

// The length at which box lines are cut, which the tests use to place text at and across the cuts.
constexpr qsizetype kLongest = kLongestShownLine;

// A line of n characters that are not all alike, so that a misplaced
// character shows.
QString Line(qsizetype n) {
    // Letters a to z repeat, so Line(28) is the alphabet followed by "ab".
    QString line;
    for (qsizetype i = 0; i < n; ++i) line += QChar(static_cast<char16_t>(u'a' + i % 26));
    return line;
}

// Each pair is two UTF-16 units, so n pairs are 2n units long.
QString Pairs(int n) {
    QString pairs;
    for (int i = 0; i < n; ++i) pairs += QString::fromUtf16(u"\U0001F600");
    return pairs;
}

// The box's blocks, one a line.
QString Blocks(const QPlainTextEdit& box) {
    // Blocks are joined with '\n', the separator ShowLines puts between shown lines, so the two
    // compare directly.
    QStringList blocks;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) blocks += b.text();
    return blocks.join(u'\n');
}

// A block's length() counts its trailing separator, hence the minus one.
qsizetype LongestBlock(const QPlainTextEdit& box) {
    qsizetype longest = 0;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        longest = std::max<qsizetype>(longest, b.length() - 1);
    return longest;
}

// Each text enters by ReplaceBoxText, by a clipboard paste, or by a sliced fill. On every route
// BoxText equals BoxTextOfInserted of the text and no block passes kLongest. In the surrogate case
// the first pair starts at the last column of a piece, so a cut there would split it.
TEST(SourceBoxTest, EveryRoadInHoldsLongLinesInPiecesAndTheTextExactly) {
    const struct {
        const char* what;
        QString text;
    } texts[] = {
        {"empty", QString()},
        {"a long line between CR LF lines",
         QStringLiteral("ab\r\n") + Line(3000) + QStringLiteral("\r\ncd")},
        {"LF and lone CR",
         Line(1500) + QStringLiteral("\n") + Line(2100) + QStringLiteral("\rx\r")},
        {"surrogate pairs across the cuts", QString(kLongest - 1, u'x') + Pairs(600)},
        {"lines of just the longest length and twice it",
         Line(kLongest) + QStringLiteral("\r\n") + Line(2 * kLongest)},
        {"every line end a box takes, and characters that are none",
         QStringLiteral("a\r\nb\rc\nd\u2029e\ufdd0f\ufdd1g\u2028h\u00a0i\r\r\n\n")},
    };
    enum class Road { Replace, Paste, SlicedFill };
    // Messages print the route by number: 0 Replace, 1 Paste, 2 SlicedFill.
    for (const Road road : {Road::Replace, Road::Paste, Road::SlicedFill}) {
        for (const auto& t : texts) {
            const std::string what =
                t.what + std::string(" by road ") + std::to_string(static_cast<int>(road));
            SourceBox box;
            // Built on every route but used only on SlicedFill.
            SlicedBoxFill fill(&box, SlicedBoxFill::Undo::OneStep);
            switch (road) {
                case Road::Replace:
                    ReplaceBoxText(&box, t.text);
                    break;
                case Road::Paste:
                    QApplication::clipboard()->setText(t.text);
                    box.paste();
                    break;
                case Road::SlicedFill:
                    fill.Replace(t.text);
                    QTRY_VERIFY_WITH_TIMEOUT(!fill.IsBusy(), 60000);
                    EXPECT_EQ(BoxTextOfInserted(fill.FilledTextIfUnchanged()), BoxText(&box))
                        << what;
                    break;
            }
            EXPECT_EQ(BoxText(&box), BoxTextOfInserted(t.text)) << what;
            EXPECT_LE(LongestBlock(box), kLongest) << what;
            // At once, the pieces are where the result box cuts a line.
            if (road != Road::SlicedFill) {
                // Only Replace and Paste are held to ShowLines' exact cuts. A sliced fill must
                // only keep blocks within kLongest.
                EXPECT_EQ(Blocks(box), ShowLines(t.text).shown) << what;
            }
        }
    }
}

// "head", a line of 2500 characters in three pieces, "tail": blocks 0 to 4.
const QString kHead = QStringLiteral("head\r\n");
// kLong fills blocks 1 to 3; block 0 is "head" and block 4 is "tail".
const QString kLong = Line(2500);
const QString kText = kHead + kLong + QStringLiteral("\r\ntail");
// "head\r\n" is 6 characters, so the long line starts at 6.
constexpr int kLineStart = 6;                        // where the long line starts in the text
// The text position of block 2's column 0.
constexpr int kSecondPiece = kLineStart + kLongest;  // in the text
// The text position of "tail", just after the long line's CR LF.
constexpr int kTail = kLineStart + 2500 + 2;

// Converts a block and column into a document position.
int At(const QPlainTextEdit& box, int block, int column) {
    return box.document()->findBlockByNumber(block).position() + column;
}

// With toBlock -1 only the cursor moves. Otherwise the selection runs from the first point to the
// second, and the anchor may lie after the cursor.
void Select(QPlainTextEdit& box, int block, int column, int toBlock = -1, int toColumn = 0) {
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(At(box, block, column));
    if (toBlock >= 0) cursor.setPosition(At(box, toBlock, toColumn), QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

void Key(QPlainTextEdit& box, Qt::Key key) { QTest::keyClick(&box, key); }

// Each case starts from kText with empty undo stacks and five blocks, then compares BoxText with
// the same edit done directly on kText. Edited lines may hold pieces of up to twice kLongest.
// Undoing everything must restore the text and the five blocks, and redoing everything must
// restore the result.
TEST(SourceBoxTest, EditsAcrossPiecesAreEditsOfTheText) {
    const QString pasted = Line(3000) + QStringLiteral("\r\nnext");
    const struct {
        const char* what;
        std::function<void(QPlainTextEdit&)> act;
        std::function<void(QString&)> expect;
    } cases[] = {
        {"typing in a piece",
         [](QPlainTextEdit& box) {
             Select(box, 2, 10);
             QTest::keyClicks(&box, QStringLiteral("x@y"));
         },
         [](QString& t) { t.insert(kSecondPiece + 10, QStringLiteral("x@y")); }},
        {"Enter in a piece",
         [](QPlainTextEdit& box) {
             Select(box, 2, 10);
             Key(box, Qt::Key_Return);
         },
         [](QString& t) { t.insert(kSecondPiece + 10, QStringLiteral("\r\n")); }},
        {"Enter at the start of a piece",
         [](QPlainTextEdit& box) {
             Select(box, 2, 0);
             Key(box, Qt::Key_Enter);
         },
         [](QString& t) { t.insert(kSecondPiece, QStringLiteral("\r\n")); }},
        {"Enter at the end of a piece, then typing",
         [](QPlainTextEdit& box) {
             Select(box, 1, kLongest);
             Key(box, Qt::Key_Return);
             QTest::keyClicks(&box, QStringLiteral("z"));
         },
         [](QString& t) { t.insert(kSecondPiece, QStringLiteral("\r\nz")); }},
        {"Enter in a piece emptied by a deletion",
         [](QPlainTextEdit& box) {
             Select(box, 2, 0, 2, kLongest);
             Key(box, Qt::Key_Delete);
             Key(box, Qt::Key_Return);
         },
         [](QString& t) { t.replace(kSecondPiece, kLongest, QStringLiteral("\r\n")); }},
        {"Enter over a selection across pieces",
         [](QPlainTextEdit& box) {
             // The span runs from column 1000 of piece one to column 30 of piece two, kLongest +
             // 30 - 1000 characters in the text. The 54 below therefore holds only with kLongest =
             // 1024.
             Select(box, 1, 1000, 2, 30);
             Key(box, Qt::Key_Return);
         },
         [](QString& t) { t.replace(kLineStart + 1000, 54, QStringLiteral("\r\n")); }},
        {"Backspace at the start of a piece",
         [](QPlainTextEdit& box) {
             // Backspace at a piece start removes real characters from the end of the piece before
             // it. The cut itself takes no keystroke.
             Select(box, 2, 0);
             Key(box, Qt::Key_Backspace);
             Key(box, Qt::Key_Backspace);
         },
         [](QString& t) { t.remove(kSecondPiece - 2, 2); }},
        {"Delete at the end of a piece",
         [](QPlainTextEdit& box) {
             // Delete at a piece end removes the first characters of the next piece.
             Select(box, 1, kLongest);
             Key(box, Qt::Key_Delete);
             Key(box, Qt::Key_Delete);
         },
         [](QString& t) { t.remove(kSecondPiece, 2); }},
        {"Right and Left over a piece break, then typing",
         [](QPlainTextEdit& box) {
             // Arrow keys step over a cut as if it were absent. Right twice from column kLongest-1
             // ends one past the cut, and Left twice from column 1 of piece two ends one before
             // it.
             Select(box, 1, kLongest - 1);
             Key(box, Qt::Key_Right);
             Key(box, Qt::Key_Right);
             QTest::keyClicks(&box, QStringLiteral("r"));
             Select(box, 2, 1);
             Key(box, Qt::Key_Left);
             Key(box, Qt::Key_Left);
             QTest::keyClicks(&box, QStringLiteral("l"));
         },
         [](QString& t) {
             t.insert(kSecondPiece + 1, u'r');
             t.insert(kSecondPiece - 1, u'l');
         }},
        {"Backspace at the start of the line, before its pieces",
         [](QPlainTextEdit& box) {
             // Here Backspace removes the real CR LF before the long line, both characters in one
             // keystroke.
             Select(box, 1, 0);
             Key(box, Qt::Key_Backspace);
         },
         [](QString& t) { t.remove(kLineStart - 2, 2); }},
        {"deleting a selection across pieces",
         [](QPlainTextEdit& box) {
             // From text position kLineStart+500 to kLineStart+2*kLongest+5, spanning three
             // pieces.
             Select(box, 1, 500, 3, 5);
             Key(box, Qt::Key_Delete);
         },
         [](QString& t) { t.remove(kLineStart + 500, 2 * kLongest - 500 + 5); }},
        {"deleting from a piece into the next line",
         [](QPlainTextEdit& box) {
             // Selected backwards, from "tail" into the third piece. It removes through the CR LF
             // and the first two letters of "tail".
             Select(box, 4, 2, 3, 400);
             Key(box, Qt::Key_Backspace);
         },
         [](QString& t) {
             const int from = kLineStart + 2 * kLongest + 400;
             t.remove(from, kTail + 2 - from);
         }},
        {"a long line pasted in a piece",
         [&pasted](QPlainTextEdit& box) {
             Select(box, 2, 10);
             QApplication::clipboard()->setText(pasted);
             box.paste();
         },
         [&pasted](QString& t) { t.insert(kSecondPiece + 10, pasted); }},
        {"a paste over a selection across lines",
         [](QPlainTextEdit& box) {
             // The pasted LF reads back through BoxText as CR LF.
             Select(box, 0, 2, 2, 3);
             QApplication::clipboard()->setText(QStringLiteral("p\nq"));
             box.paste();
         },
         [](QString& t) { t.replace(2, kSecondPiece + 3 - 2, QStringLiteral("p\r\nq")); }},
        {"nothing while read-only",
         [](QPlainTextEdit& box) {
             // In read-only mode neither keys nor paste change the text, and nothing enters the
             // undo stack.
             box.setReadOnly(true);
             Select(box, 2, 0);
             Key(box, Qt::Key_Return);
             Key(box, Qt::Key_Backspace);
             QApplication::clipboard()->setText(QStringLiteral("p"));
             box.paste();
             box.setReadOnly(false);
         },
         [](QString&) {}},
    };
    for (const auto& c : cases) {
        SourceBox box;
        ReplaceBoxText(&box, kText);
        // Without this, undoing everything would also undo the initial fill, and kText would not
        // come back.
        box.document()->clearUndoRedoStacks();
        ASSERT_EQ(box.document()->blockCount(), 5);
        c.act(box);
        QString expected = kText;
        c.expect(expected);
        EXPECT_EQ(BoxText(&box), expected) << c.what;
        EXPECT_LE(LongestBlock(box), 2 * kLongest) << c.what;
        while (box.document()->isUndoAvailable()) box.undo();
        EXPECT_EQ(BoxText(&box), kText) << c.what << " undone";
        EXPECT_EQ(box.document()->blockCount(), 5) << c.what << " undone";
        while (box.document()->isRedoAvailable()) box.redo();
        EXPECT_EQ(BoxText(&box), expected) << c.what << " redone";
    }
}

// The copy from inside piece one to inside "tail" holds no cuts. The real CR LF arrives on the
// clipboard as "\n", and the no-break space stays as it is. Pasting over the still-selected text
// must give back exactly the original.
TEST(SourceBoxTest, ACopiedSelectionIsTheTextWithoutPieceBreaks) {
    SourceBox box;
    ReplaceBoxText(&box, kText + QStringLiteral("\u00a0"));
    Select(box, 1, 1000, 4, 5);
    box.copy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              (kLong.sliced(1000) + QStringLiteral("\ntail\u00a0")));
    // Pasted back in place of itself, it leaves the text as it was.
    box.paste();
    EXPECT_EQ(BoxText(&box), kText + QStringLiteral("\u00a0"));
}

}  // namespace
}  // namespace glyphveil::test
