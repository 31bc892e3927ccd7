// SPDX-License-Identifier: MIT
// A result box shows long lines cut into pieces, yet everything taken from
// it is the result exactly as it stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "controls/result_box.h"

namespace glyphveil::test {
namespace {

TEST(ShownLinesTest, PiecesAreShortAndMapBackToTheText) {
    const QString pair = QString::fromUtf16(u"\U0001F600");  // a surrogate pair
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"short lines, every kind of line end",
         QStringLiteral("ab\r\ncd\ref\ngh") + QChar::ParagraphSeparator + QStringLiteral("ij\r\n")},
        {"one long line", QString(25, u'x')},
        {"a pair across a cut", QString(7, u'y') + pair + QString(9, u'z')},
        {"long lines and empty ones",
         QString(10, u'a') + QStringLiteral("\r\n\r\n") + QString(21, u'b') + QStringLiteral("\n")},
    };
    constexpr qsizetype kLongest = 8;
    for (const auto& c : cases) {
        const ShownLines lines = ShowLines(c.text, kLongest);
        const QStringList shown = lines.shown.split(u'\n');
        ASSERT_EQ(static_cast<size_t>(shown.size()), lines.lineStarts.size()) << c.what;
        qsizetype at = 0;
        for (qsizetype k = 0; k < shown.size(); ++k) {
            const qsizetype start = lines.lineStarts[k];
            // Between two box lines the text has nothing (a cut) or one line end.
            const QString gap = c.text.sliced(at, start - at);
            EXPECT_TRUE(gap.isEmpty() || gap == QStringLiteral("\r\n") || gap.size() == 1)
                << c.what << " line " << k;
            EXPECT_LE(shown[k].size(), kLongest) << c.what;
            EXPECT_EQ(c.text.mid(start, shown[k].size()), shown[k]) << c.what << " line " << k;
            EXPECT_FALSE(shown[k].size() > 0 && shown[k].back().isHighSurrogate()) << c.what;
            at = start + shown[k].size();
        }
        EXPECT_EQ(at, c.text.size()) << c.what;
    }
}

TEST(ResultBoxTest, ACopiedSelectionIsTheResultWithoutCuts) {
    const QString result = QString(30, u'a') + QStringLiteral("\r\n") + QString(5, u'b');
    ResultBox box;
    auto lines = std::make_shared<const ShownLines>(ShowLines(result, 8));
    box.SetResult(lines);
    box.setPlainText(lines->shown);
    EXPECT_EQ(box.Result(), result);
    EXPECT_EQ(box.document()->blockCount(), 5);  // four pieces of a's, the b's

    // From inside the second piece to inside the last line.
    QTextCursor cursor(box.document());
    cursor.setPosition(10);
    cursor.setPosition(box.document()->characterCount() - 3, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    box.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), result.sliced(9, result.size() - 9 - 2));
}

}  // namespace
}  // namespace glyphveil::test
