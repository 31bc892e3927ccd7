// SPDX-License-Identifier: MIT
// Filling a box a slice at a time gives exactly the text a single fill gives.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "controls/sliced_box_fill.h"
#include "controls/text_box.h"

namespace glyphveil::test {
namespace {

// Whole lines of x's ending in CR LF are added until size is reached, so the result can pass size
// by almost one line. For example, Lines(100, 70) gives two lines, 144 characters.
QString Lines(qsizetype size, qsizetype lineLength) {
    QString text;
    while (text.size() < size) text += QString(lineLength, u'x') + QStringLiteral("\r\n");
    return text;
}

// The box keeps its earlier text through the fill, and the fill must not leave the box read-only.
// A single undo restoring "before" shows the whole sliced fill is one undo step.
TEST(SlicedBoxFillTest, EveryTextArrivesWholeAndOneUndoTakesItBack) {
    const struct {
        const char* what;
        QString before;
        QString text;
    } cases[] = {
        {"many short lines", QStringLiteral("old"), Lines(200 * 1024, 70)},
        // 16 KB pieces: line ends that straddle the piece boundary stay one
        // line end each.
        {"CR LF across a piece", QString(), Lines(64 * 1024, 16 * 1024 - 1)},
        {"one long line first", QStringLiteral("a\r\nb"),
         QString(40 * 1024, u'y') + QStringLiteral("\r\n") + Lines(40 * 1024, 9)},
        {"emptying a long text", Lines(100 * 1024, 50), QString()},
    };
    for (const auto& c : cases) {
        QPlainTextEdit box;
        box.setPlainText(c.before);
        SlicedBoxFill fill(&box, SlicedBoxFill::Undo::OneStep);
        fill.Replace(c.text);
        // QTRY_VERIFY_WITH_TIMEOUT processes events between checks, which gives the fill time to
        // finish. The limit is 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!fill.IsBusy(), 60000);
        EXPECT_EQ(BoxText(&box), c.text) << c.what;
        EXPECT_FALSE(box.isReadOnly()) << c.what;
        box.undo();
        EXPECT_EQ(BoxText(&box), c.before) << c.what;
    }
}

// The 2 MB text is still busy right after Replace. The short one replaces it at once, with nothing
// busy afterwards, and the box shows only it. Finished counts one over both calls, and the
// read-only state set before filling stays.
TEST(SlicedBoxFillTest, ANewTextReplacesAFillUnderWay) {
    QPlainTextEdit box;
    box.setReadOnly(true);
    SlicedBoxFill fill(&box, SlicedBoxFill::Undo::None);
    int finished = 0;
    QObject::connect(&fill, &SlicedBoxFill::Finished, [&] { ++finished; });
    fill.Replace(Lines(2 * 1024 * 1024, 70));
    ASSERT_TRUE(fill.IsBusy());
    fill.Replace(QStringLiteral("short"));
    EXPECT_FALSE(fill.IsBusy());
    QTest::qWait(50);
    EXPECT_EQ(BoxText(&box), QStringLiteral("short"));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(box.isReadOnly());
}

// FilledTextIfUnchanged is null while filling and after any edit. When the fill is complete, its
// BoxTextOfInserted form equals the box's text.
TEST(SlicedBoxFillTest, TheFilledTextStandsForTheBoxUntilItChanges) {
    // Every line end a box knows, and characters that are none.
    const QString text = QStringLiteral("a\r\nb\rc\nd\u2029e\ufdd0f\ufdd1g\u2028h\u00a0i\r\r\n\n") +
                         Lines(30 * 1024, 60);
    QPlainTextEdit box;
    SlicedBoxFill fill(&box, SlicedBoxFill::Undo::OneStep);
    fill.Replace(text);
    // Checked only if still busy, since a text this size may already be in after Replace.
    if (fill.IsBusy()) {
        EXPECT_TRUE(fill.FilledTextIfUnchanged().isNull()) << "known before it is all in";
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fill.IsBusy(), 60000);
    EXPECT_EQ(BoxTextOfInserted(fill.FilledTextIfUnchanged()), BoxText(&box));
    box.moveCursor(QTextCursor::End);
    box.insertPlainText(QStringLiteral("x"));
    EXPECT_TRUE(fill.FilledTextIfUnchanged().isNull());
}

}  // namespace
}  // namespace glyphveil::test
