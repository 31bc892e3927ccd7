// SPDX-License-Identifier: MIT
// Converting, the options' reactions, clear, copy and preview.
#include <QFile>

#include "engine/random_source.h"

#include "frame/localised_text.h"
#include "main_window_fixture.h"
#include "mainwindow/main_conversion.h"

namespace glyphveil::test {
namespace {

class FrmMainActionsTest : public MainWindowTest {
protected:
    // Plain decimal references, so that results can be written out.
    void OpenDecimal() {
        // The encoding is stored before Open() so that the window reads it when it opens; with "0"
        // every character comes out as a decimal reference, such as a as &#97;.
        Store(QStringLiteral("EncodeType"), QStringLiteral("0"));
        Open();
    }
    // Takes the enabled state of the copy command Cmd(2) as the reference and expects Cmd(3) and
    // the three result menu items to match it. A mismatch fails the test, but the copy state is
    // still returned, so callers can assert all five with one check.
    bool ResultCommandsEnabled() const {
        const bool copy = Cmd(2)->isEnabled();
        EXPECT_EQ(Cmd(3)->isEnabled(), copy);
        EXPECT_EQ(Item(QStringLiteral("CFile(3)"))->isEnabled(), copy);
        EXPECT_EQ(Item(QStringLiteral("CEdit(4)"))->isEnabled(), copy);
        EXPECT_EQ(Item(QStringLiteral("CEdit(2)"))->isEnabled(), copy);
        return copy;
    }
};

// Each click on Check(0) clears Check(1), and Check(1) can be used only while Check(0) is ticked.
TEST_F(FrmMainActionsTest, TagChoiceResetsAndGatesTheQuotedTextChoice) {
    Open();
    Click(Check(0));
    EXPECT_TRUE(Check(1)->isEnabled());
    Click(Check(1));
    EXPECT_TRUE(Check(1)->isChecked());
    Click(Check(0));  // cleared: Check(1) clear and disabled
    EXPECT_FALSE(Check(1)->isChecked());
    EXPECT_FALSE(Check(1)->isEnabled());
    Click(Check(0));  // ticked again: clear but usable
    EXPECT_FALSE(Check(1)->isChecked());
    EXPECT_TRUE(Check(1)->isEnabled());
}

// Output types 3 and 4 enable the no-script button and type 0 disables it. The button toggles the
// frame, and the text typed into the frame survives a change of type.
TEST_F(FrmMainActionsTest, OutputTypeGatesTheNoScriptFrameWhichKeepsItsText) {
    Open();
    Combo()->setCurrentIndex(3);
    ASSERT_TRUE(CmdNoScript()->isEnabled());
    Click(CmdNoScript());
    EXPECT_TRUE(Frame()->isVisible());
    NoScript()->setPlainText(QStringLiteral("スクリプトを有効にしてください"));
    Click(CmdNoScript());
    EXPECT_TRUE(Frame()->isHidden());
    Click(CmdNoScript());
    EXPECT_TRUE(Frame()->isVisible());

    Combo()->setCurrentIndex(0);  // not a script type: hidden, button off
    EXPECT_TRUE(Frame()->isHidden());
    EXPECT_FALSE(CmdNoScript()->isEnabled());
    // Going back to a script type enables the button again but leaves the frame closed.
    Combo()->setCurrentIndex(4);
    EXPECT_TRUE(CmdNoScript()->isEnabled());
    EXPECT_TRUE(Frame()->isHidden());
    EXPECT_EQ(BoxText(NoScript()), QStringLiteral("スクリプトを有効にしてください"));
}

TEST_F(FrmMainActionsTest, ConvertOnDemandHidesTheFrameAndUsesTheNoScriptText) {
    OpenDecimal();
    Type(Text1(), QStringLiteral("a@b"));
    EXPECT_TRUE(Cmd(0)->isEnabled());
    EXPECT_TRUE(Item(QStringLiteral("CEdit(0)"))->isEnabled());
    EXPECT_TRUE(BoxText(Text2()).isEmpty()) << "converted without being asked";
    EXPECT_FALSE(ResultCommandsEnabled());

    // The characters are converted one by one: a is 97, @ is 64 and b is 98, which gives
    // &#97;&#64;&#98;.
    Click(Cmd(0));
    EXPECT_EQ(BoxText(Text2()), QStringLiteral("&#97;&#64;&#98;"));
    EXPECT_TRUE(ResultCommandsEnabled());

    Combo()->setCurrentIndex(3);
    Click(CmdNoScript());
    NoScript()->setPlainText(QStringLiteral("no scripts here"));
    // Converting with a script type and no-script text closes the frame and puts the text into a
    // noscript block after a CR LF.
    Click(Cmd(0));
    EXPECT_TRUE(Frame()->isHidden());
    EXPECT_TRUE(BoxText(Text2()).contains(QStringLiteral("<noscript>\r\nno scripts here")))
        << BoxText(Text2()).toStdString();
}

// The last entry of the output-type list is reveal on gesture (type 6): it
// takes the no-script text too, and is stored as 6.
TEST_F(FrmMainActionsTest, TheLastOutputTypeRevealsOnGesture) {
    OpenDecimal();
    // Index 5 is the sixth and last entry of the list.
    ASSERT_EQ(Combo()->count(), 6);
    Combo()->setCurrentIndex(5);
    EXPECT_EQ(Combo()->currentText(), LoadText(823));
    EXPECT_TRUE(CmdNoScript()->isEnabled());
    Click(CmdNoScript());
    NoScript()->setPlainText(QStringLiteral("no scripts here"));
    Type(Text1(), QStringLiteral("Mail a.b@example.com"));
    Click(Cmd(0));
    const QString result = BoxText(Text2());
    EXPECT_TRUE(result.contains(QStringLiteral("data-reveal-mail"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("<noscript>no scripts here</noscript>")))
        << result.toStdString();
    // The address must not appear in readable form anywhere in the result.
    EXPECT_FALSE(result.contains(QStringLiteral("example.com"))) << result.toStdString();
}

TEST_F(FrmMainActionsTest, RealTimeConversionFollowsTheSourceOnly) {
    Store(QStringLiteral("RealTimeEncoding"), QStringLiteral("1"));
    OpenDecimal();
    Type(Text1(), QStringLiteral("a@"));
    EXPECT_EQ(BoxText(Text2()), QStringLiteral("&#97;&#64;"));
    Text1()->setPlainText(QStringLiteral("日本語のテキスト"));  // a paste or a file counts too
    // The result is compared with a standalone ConvertMainText call on the same source, using
    // default-constructed options and no no-script text.
    EXPECT_EQ(BoxText(Text2()), ConvertMainText({}, BoxText(Text1()), QString()));

    // Options and output type don't convert again; the next edit does.
    Text1()->setPlainText(QStringLiteral("a"));
    // The option, the output type and the code list all change here, yet the result keeps its old
    // value until the source changes.
    Click(Check(3));
    Combo()->setCurrentIndex(1);
    CboCode()->setCurrentIndex(2);
    EXPECT_EQ(BoxText(Text2()), QStringLiteral("&#97;"));
    Text1()->moveCursor(QTextCursor::End);
    Type(Text1(), QStringLiteral("<"));
    // The next keystroke converts with everything set in the meantime: a now comes out as the
    // hexadecimal &#x61; and < as &lt;.
    EXPECT_EQ(BoxText(Text2()), QStringLiteral("&#x61;&lt;"));

    // Emptying the source empties the result, which switches copy and preview off.
    Text1()->clear();
    EXPECT_TRUE(BoxText(Text2()).isEmpty());
    EXPECT_FALSE(ResultCommandsEnabled());
    // With an empty source the convert command is off as well.
    EXPECT_FALSE(Cmd(0)->isEnabled());
}

TEST_F(FrmMainActionsTest, LinesAreCrLfAndEveryOtherCharacterStaysAsTyped) {
    // With InsertBRTag set, each line break of the source comes out as CR LF followed by <br />.
    Store(QStringLiteral("InsertBRTag"), QStringLiteral("1"));
    OpenDecimal();
    // A no-break space is a character of its own, not a blank.
    Text1()->setPlainText(QStringLiteral("a\u00a0b\nc"));
    Click(Cmd(0));
    // Traced character by character: a gives &#97;, U+00A0 gives &#160;, b gives &#98;, the line
    // break gives \r\n<br /> and c gives &#99;.
    const QString expected = QStringLiteral("&#97;&#160;&#98;\r\n<br />&#99;");
    EXPECT_EQ(BoxText(Text2()), expected);
    Click(Cmd(2));
    // The clipboard gets exactly the text shown in the result box.
    EXPECT_EQ(fakes_.clipboard.text, expected);
}

// In real time, script output uses document.write with no noscript block; only an explicit convert
// adds the block.
TEST_F(FrmMainActionsTest, RealTimeScriptOutputHasNoNoScriptBlockUntilConverted) {
    Store(QStringLiteral("RealTimeEncoding"), QStringLiteral("1"));
    Store(QStringLiteral("EncodeType"), QStringLiteral("3"));
    Open();
    Click(CmdNoScript());
    NoScript()->setPlainText(QStringLiteral("no scripts here"));
    Type(Text1(), QStringLiteral("a@b"));
    EXPECT_TRUE(BoxText(Text2()).contains(QStringLiteral("document.write")));
    EXPECT_FALSE(BoxText(Text2()).contains(QStringLiteral("noscript")));
    EXPECT_TRUE(Frame()->isVisible()) << "typing must leave the frame as it is";
    Click(Cmd(0));
    EXPECT_TRUE(BoxText(Text2()).contains(QStringLiteral("<noscript>")));
}

TEST_F(FrmMainActionsTest, ConversionUsesTheInjectedRandomSource) {
    FrmMain::Setup setup;
    setup.programFolder = programFolder_;
    // The maker builds a new source seeded with 7 on each call, so the window and the expected
    // conversion below each start from that seed.
    setup.randomSource = [] { return std::make_shared<RandomSource>(7); };
    window_ = std::make_unique<FrmMain>(setup);  // default options: mixed code
    Text1()->setPlainText(QStringLiteral("someone@example.jp"));
    Click(Cmd(0));
    MainConversionOptions mixed;
    // Type 2 matches the window's default options.
    mixed.encodeType = 2;
    EXPECT_EQ(BoxText(Text2()),
              ConvertMainText(mixed, BoxText(Text1()), QString(), setup.randomSource));
}

TEST_F(FrmMainActionsTest, CopyPutsTheResultOnTheClipboardAndSaysSo) {
    OpenDecimal();
    Text1()->setPlainText(QStringLiteral("a"));
    Click(Cmd(0));
    Click(Cmd(2));
    EXPECT_EQ(fakes_.clipboard.text, QStringLiteral("&#97;"));
    EXPECT_EQ(fakes_.clipboard.clears, 0);  // replaced, never emptied first
    EXPECT_EQ(Status()->text(),
              QStringLiteral("変換後の文字列はクリップボードにコピーされました。"));
    Type(Text1(), QStringLiteral("b"));  // the next keystroke clears the message
    EXPECT_TRUE(Status()->text().isEmpty());

    // With no result there is nothing to copy: the item is off, and even when
    // reached the command leaves the user's clipboard alone and says nothing.
    Click(Cmd(1));
    EXPECT_FALSE(Item(QStringLiteral("CEdit(2)"))->isEnabled());
    fakes_.clipboard.text = QStringLiteral("the user's own text");
    // Copy() is called directly because its menu item is off, to show that the method itself does
    // nothing without a result.
    window_->Copy();
    EXPECT_EQ(fakes_.clipboard.text, QStringLiteral("the user's own text"));
    EXPECT_EQ(fakes_.clipboard.clears, 0);
    EXPECT_TRUE(Status()->text().isEmpty());
}

TEST_F(FrmMainActionsTest, CopyThatCannotReachTheClipboardEmptiesTheStatusQuietly) {
    OpenDecimal();
    Text1()->setPlainText(QStringLiteral("a"));
    Click(Cmd(0));
    // With failWrites set, the fake clipboard refuses the write; the copy then clears the status
    // and shows no message box.
    fakes_.clipboard.failWrites = true;
    Click(Cmd(2));
    EXPECT_TRUE(Status()->text().isEmpty());
    EXPECT_TRUE(fakes_.messages.boxes.empty());
}

// Clear empties the source, the result and the no-script text. The convert command and every
// result command go off.
TEST_F(FrmMainActionsTest, ClearEmptiesAllThreeBoxes) {
    Store(QStringLiteral("EncodeType"), QStringLiteral("3"));
    Open();
    Text1()->setPlainText(QStringLiteral("a"));
    Click(Cmd(0));
    NoScript()->setPlainText(QStringLiteral("n"));
    Click(Cmd(1));
    EXPECT_TRUE(BoxText(Text1()).isEmpty());
    EXPECT_TRUE(BoxText(Text2()).isEmpty());
    EXPECT_TRUE(BoxText(NoScript()).isEmpty());
    EXPECT_FALSE(Cmd(0)->isEnabled());
    EXPECT_FALSE(ResultCommandsEnabled());
}

TEST_F(FrmMainActionsTest, PreviewShowsTheResultInAPage) {
    OpenDecimal();
    Text1()->setPlainText(QStringLiteral("a"));
    Click(Cmd(0));
    // The preview writes a page file and hands its path to the opener. The page's body holds the
    // result between blank CR LF lines.
    Click(Cmd(3));
    ASSERT_EQ(fakes_.opener.opened.size(), 1);
    QFile page(fakes_.opener.opened[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<body>\r\n\r\n&#97;\r\n\r\n</body>"));
    // The CEdit(4) item previews as well and writes a page under a path different from the first
    // one.
    Item(QStringLiteral("CEdit(4)"))->trigger();
    EXPECT_EQ(fakes_.opener.opened.size(), 2);
    EXPECT_NE(fakes_.opener.opened[0], fakes_.opener.opened[1]);
}

}  // namespace
}  // namespace glyphveil::test
