// SPDX-License-Identifier: MIT
// Long texts: conversions by the background worker, the out-of-date result
// box, and the result commands that wait for the current result.
#include <QTest>
#include <QTextBlock>

#include "controls/result_box.h"
#include "controls/shown_lines.h"
#include "engine/random_source.h"
#include "frame/localised_text.h"
#include "main_window_fixture.h"
#include "mainwindow/main_conversion.h"

namespace glyphveil::test {
namespace {

constexpr int kWaitMs = 60000;  // a debug build under load converts slowly

// Lines of markup with an address, CR LF line ends, about size characters.
QString Page(qsizetype size) {
    const QString line = QStringLiteral(
        "<p>お問い合わせは <a href=\"mailto:info@example.jp\">info@example.jp</a> まで。</p>\r\n");
    QString text;
    while (text.size() < size) text += line;
    return text;
}

class FrmMainBackgroundTest : public MainWindowTest {
protected:
    // Real time on, every conversion by the worker, a fixed seed.
    void OpenRealTime(int encodeType) {
        Store(QStringLiteral("RealTimeEncoding"), QStringLiteral("1"));
        Store(QStringLiteral("EncodeType"), QString::number(encodeType));
        FrmMain::Setup setup;
        setup.programFolder = programFolder_;
        setup.randomSource = Seeded();
        setup.convertAtOnceUpTo = 0;
        window_ = std::make_unique<FrmMain>(setup);
        window_->show();
    }
    static RandomSourceMaker Seeded() {
        return [] { return std::make_shared<RandomSource>(7); };
    }
    bool OutOfDate() const { return Text2()->property("outOfDate").toBool(); }
    void WaitForResult() {
        QTRY_VERIFY_WITH_TIMEOUT(window_->IsResultCurrent(), kWaitMs);
        EXPECT_FALSE(OutOfDate());
    }
    // What the convert command gives for the source as it is now, with no
    // no-script text.
    QString ConvertedSource(int encodeType) const {
        MainConversionOptions options;
        options.encodeType = encodeType;
        return ConvertMainText(options, BoxText(Text1()), QString(), Seeded());
    }
};

TEST_F(FrmMainBackgroundTest, ResultAfterABurstOfEditsIsTheConvertResult) {
    for (const int encodeType : {2, 3}) {  // mixed code, JavaScript
        OpenRealTime(encodeType);
        Text1()->setPlainText(Page(40 * 1024));
        Text1()->moveCursor(QTextCursor::End);
        Type(Text1(), QStringLiteral("a@b.jp"));  // no waiting between the keys
        EXPECT_TRUE(OutOfDate()) << encodeType;
        EXPECT_EQ(Status()->text(), LoadText(890)) << encodeType;
        Text1()->moveCursor(QTextCursor::Start);
        Type(Text1(), QStringLiteral("x"));
        WaitForResult();
        const QString realTime = BoxText(Text2());
        EXPECT_EQ(realTime, ConvertedSource(encodeType)) << encodeType;
        EXPECT_TRUE(Status()->text().isEmpty()) << encodeType;

        Click(Cmd(0));
        WaitForResult();
        EXPECT_EQ(BoxText(Text2()), realTime) << encodeType;
    }
}

// A result of one long line is shown in pieces, yet copied whole.
TEST_F(FrmMainBackgroundTest, AOneLineResultIsCopiedWithoutTheCutsOfItsBox) {
    OpenRealTime(0);
    QString line;
    while (line.size() < 8 * 1024)
        line += QStringLiteral("<a href=\"mailto:info@example.jp\">mail</a> ");
    Text1()->setPlainText(line);
    WaitForResult();
    EXPECT_GT(Text2()->document()->blockCount(), 1);
    Click(Cmd(2));
    EXPECT_EQ(fakes_.clipboard.text, ConvertedSource(0));
    EXPECT_FALSE(fakes_.clipboard.text->contains(u'\n'));
}

// One line of a minified page: the source box holds it in pieces, and what
// is typed into it converts to exactly what the convert command gives.
TEST_F(FrmMainBackgroundTest, TypingIntoOneLongLineGivesTheConvertResult) {
    OpenRealTime(2);
    QString line;
    while (line.size() < 100 * 1024)
        line += QStringLiteral("<a href=\"mailto:info@example.jp\">お問い合わせ</a> ");
    fakes_.clipboard.text = line;
    Item(QStringLiteral("CEdit(1)"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!Text1()->isReadOnly(), kWaitMs);
    WaitForResult();
    EXPECT_GT(Text1()->document()->blockCount(), 50);

    // At the start of the fourth piece, and at the end of the line.
    QTextCursor cursor = Text1()->textCursor();
    cursor.setPosition(Text1()->document()->findBlockByNumber(3).position());
    Text1()->setTextCursor(cursor);
    Type(Text1(), QStringLiteral("a@b.jp"));
    QTest::keyClick(Text1(), Qt::Key_Backspace);
    Text1()->moveCursor(QTextCursor::End);
    Type(Text1(), QStringLiteral("x"));
    WaitForResult();
    QString typed = line;
    typed.insert(3 * kLongestShownLine, QStringLiteral("a@b.j"));
    typed += u'x';
    EXPECT_EQ(BoxText(Text1()), typed);
    // The result is one long line too: its box shows it cut.
    auto* result = Find<ResultBox>(QStringLiteral("Text2"));
    const QString realTime = result->Result();
    EXPECT_EQ(realTime, ConvertedSource(2));

    Click(Cmd(0));
    WaitForResult();
    EXPECT_EQ(result->Result(), realTime);
}

TEST_F(FrmMainBackgroundTest, CopyAndPreviewWaitForTheCurrentResult) {
    OpenRealTime(2);
    Text1()->setPlainText(Page(20 * 1024));
    WaitForResult();
    const QString old = BoxText(Text2());

    // Copy while the result is out of date: nothing yet, then the new result.
    Text1()->moveCursor(QTextCursor::End);
    Type(Text1(), QStringLiteral("a"));
    fakes_.clipboard.text = QStringLiteral("the user's own text");
    Click(Cmd(2));
    EXPECT_EQ(fakes_.clipboard.text, QStringLiteral("the user's own text"));
    Type(Text1(), QStringLiteral("b"));  // a later edit: the copy waits for that one
    WaitForResult();
    EXPECT_EQ(fakes_.clipboard.writes, 1);
    EXPECT_EQ(fakes_.clipboard.text, BoxText(Text2()));
    EXPECT_EQ(fakes_.clipboard.text, ConvertedSource(2));
    EXPECT_NE(fakes_.clipboard.text, old);
    EXPECT_EQ(Status()->text(), LoadText(104));

    // Preview likewise shows the current result, never the one before.
    Type(Text1(), QStringLiteral("c"));
    Click(Cmd(3));
    EXPECT_TRUE(fakes_.opener.opened.isEmpty());
    WaitForResult();
    ASSERT_EQ(fakes_.opener.opened.size(), 1);

    // Clearing drops a waiting copy: there is nothing left to copy.
    Type(Text1(), QStringLiteral("d"));
    Click(Cmd(2));
    Click(Cmd(1));
    WaitForResult();
    QTest::qWait(50);  // a dropped conversion still finishing must not show up
    EXPECT_TRUE(BoxText(Text2()).isEmpty());
    EXPECT_EQ(fakes_.clipboard.writes, 1);
}

TEST_F(FrmMainBackgroundTest, ALongPasteGoesInSlicesAsOneEditAndConvertsOnce) {
    OpenRealTime(0);
    Text1()->setPlainText(QStringLiteral("typed by hand"));
    WaitForResult();
    const QString pasted = Page(300 * 1024);
    fakes_.clipboard.text = pasted;
    Item(QStringLiteral("CEdit(1)"))->trigger();
    EXPECT_TRUE(Text1()->isReadOnly()) << "the user typed into a text still arriving";
    EXPECT_EQ(Status()->text(), LoadText(891));
    WaitForResult();
    QTRY_VERIFY_WITH_TIMEOUT(!Text1()->isReadOnly(), kWaitMs);
    WaitForResult();
    EXPECT_EQ(BoxText(Text1()), pasted);
    EXPECT_EQ(BoxText(Text2()), ConvertedSource(0));

    QTest::keyClick(Text1(), Qt::Key_Z, Qt::ControlModifier);  // one step takes it all back
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("typed by hand"));
    WaitForResult();
    EXPECT_EQ(BoxText(Text2()), ConvertedSource(0));
}

}  // namespace
}  // namespace glyphveil::test
