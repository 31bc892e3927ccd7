// SPDX-License-Identifier: MIT
// The menus: keys, text files, paste, help and the way back to the launcher.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "main_window_fixture.h"
#include "mainwindow/main_window_links.h"
#include "tests/support/temp_folder.h"

namespace glyphveil::test {
namespace {

class FrmMainMenusTest : public MainWindowTest {
protected:
    // Resets the links before the fixture's own teardown, because the tests' link callbacks
    // capture their local variables by reference and must not outlive them.
    void TearDown() override {
        SetMainWindowLinks({});
        MainWindowTest::TearDown();
    }
};

// Menu shortcuts take precedence over the text box's own key handling for Ctrl+S, C, V, A, O and
// Q.
TEST_F(FrmMainMenusTest, MenuKeysWinOverTheTextBoxesOwnKeys) {
    OpenActive();
    Text1()->setFocus();
    Type(Text1(), QStringLiteral("ab"));
    QTest::keyClick(Text1(), Qt::Key_S, Qt::ControlModifier);  // convert
    EXPECT_EQ(BoxText(Text2()), QStringLiteral("&#97;&#98;"));

    Text1()->selectAll();
    QTest::keyClick(Text1(), Qt::Key_C,
                    Qt::ControlModifier);  // copies the result, not the selection
    EXPECT_EQ(fakes_.clipboard.text, QStringLiteral("&#97;&#98;"));
    EXPECT_EQ(Status()->text(), LoadText(104));

    fakes_.clipboard.text = QStringLiteral("pasted");
    Text1()->moveCursor(QTextCursor::End);
    QTest::keyClick(Text1(), Qt::Key_V, Qt::ControlModifier);  // replaces the whole source
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("pasted"));

    QTest::keyClick(Text1(), Qt::Key_A, Qt::ControlModifier);  // save dialog, cancelled
    QTest::keyClick(Text1(), Qt::Key_O, Qt::ControlModifier);  // open dialog, cancelled
    // No file answers are queued, so both dialogs come back cancelled. The calls are recorded in
    // key order, save first.
    ASSERT_EQ(fakes_.dialogs.fileCalls.size(), 2u);
    EXPECT_TRUE(fakes_.dialogs.fileCalls[0].save);
    EXPECT_FALSE(fakes_.dialogs.fileCalls[1].save);
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("pasted"));

    QTest::keyClick(Text1(), Qt::Key_Q, Qt::ControlModifier);  // quits, saving the options
    EXPECT_FALSE(window_->isVisible());
    // Quitting writes the current options to the settings before the window hides.
    EXPECT_EQ(Stored(QStringLiteral("EncodeType")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("MakeTag.AutoEncoding")), QStringLiteral("True"));
}

// A disabled menu item gives up its shortcut, so the box handles Ctrl+A itself.
TEST_F(FrmMainMenusTest, DisabledItemLeavesItsKeyToTheBox) {
    OpenActive();
    Text1()->setPlainText(QStringLiteral("abc"));
    Text1()->setFocus();
    // No result yet, so save is off: Ctrl+A selects all in the box.
    QTest::keyClick(Text1(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(fakes_.dialogs.fileCalls.empty());
    EXPECT_EQ(Text1()->textCursor().selectedText(), QStringLiteral("abc"));
}

TEST_F(FrmMainMenusTest, PasteTakesClipboardTextOnlyAndTheMenuFollowsTheClipboard) {
    Store(QStringLiteral("RealTimeEncoding"), QStringLiteral("1"));
    OpenActive();
    Text1()->setPlainText(QStringLiteral("kept"));
    QAction* paste = Item(QStringLiteral("CEdit(1)"));
    // With nothing on the clipboard, paste leaves the source untouched.
    paste->trigger();  // nothing on the clipboard
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("kept"));

    QMenu* edit = Find<QMenu>(QStringLiteral("MEdit"));
    // The signal is emitted directly instead of opening the menu. The paste item's state is
    // recomputed from the clipboard each time the menu is about to show.
    emit edit->aboutToShow();
    EXPECT_FALSE(paste->isEnabled());
    fakes_.clipboard.text = QStringLiteral("ab");
    emit edit->aboutToShow();
    EXPECT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("ab"));
    EXPECT_EQ(BoxText(Text2()), QStringLiteral("&#97;&#98;"));  // a change of the source
}

TEST_F(FrmMainMenusTest, OpenReadsTheFileAsTheProgramReadsTextFiles) {
    SetUseJapanese(false);  // the dialog's title and filter follow the language
    OpenActive();
    struct FileCase {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    const FileCase cases[] = {
        {"leading empty lines go, commas and quotes stay", "\r\n\r\na,\"b\"\r\n\r\nc\r\n",
         QStringLiteral("a,\"b\"\r\n\r\nc")},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC", QStringLiteral("日本")},
        {"code page 932", "\x93\xFA\x96\x7B", QStringLiteral("日本")},
    };
    // Each case overwrites in.txt and queues its path as the dialog's answer.
    for (const FileCase& c : cases) {
        const QString path = folder_.filePath(QStringLiteral("in.txt"));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        fakes_.dialogs.fileAnswers.push_back(path);
        Item(QStringLiteral("CFile(2)"))->trigger();
        WaitForSource();
        EXPECT_EQ(BoxText(Text1()), c.expected) << c.what;
    }
    // The last open request must be owned by the window and carry the English title and filters.
    const FileDialogRequest& request = fakes_.dialogs.fileCalls.back().request;
    EXPECT_EQ(request.owner, window_.get());
    EXPECT_EQ(request.title, QStringLiteral("Open File"));
    EXPECT_EQ(request.nameFilters, (QStringList{QStringLiteral("Text Files (*.txt) (*.txt)"),
                                                QStringLiteral("All Files (*.*) (*)")}));
    EXPECT_TRUE(fakes_.messages.boxes.empty());
}

// A missing file gives a warning box with an OK button that names the path and includes the
// system's description. The source keeps its text.
TEST_F(FrmMainMenusTest, FileErrorsShowTheSystemsDescriptionInAWarningBox) {
    OpenActive();
    Text1()->setPlainText(QStringLiteral("kept"));
    const QString missing = folder_.filePath(QStringLiteral("missing.txt"));
    fakes_.dialogs.fileAnswers.push_back(missing);
    Item(QStringLiteral("CFile(2)"))->trigger();
    WaitForSource();
    ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
    const FakeMessageBoxes::Box& box = fakes_.messages.boxes[0];
    EXPECT_EQ(box.title, QStringLiteral("エラーが発生しました"));
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_TRUE(box.text.contains(missing)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("No such file"))) << box.text.toStdString();
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("kept"));
}

TEST_F(FrmMainMenusTest, SaveWritesTheResultAsUtf8AndAFailureKeepsTheOldFile) {
    OpenActive();
    Text1()->setPlainText(QStringLiteral("a"));
    Item(QStringLiteral("CEdit(0)"))->trigger();
    const QString path = folder_.filePath(QStringLiteral("out.txt"));
    fakes_.dialogs.fileAnswers.push_back(path);
    Item(QStringLiteral("CFile(3)"))->trigger();
    // The saved file holds the result followed by CR LF.
    EXPECT_EQ(ReadBytes(path), QByteArray("&#97;\r\n"));
    const FileDialogRequest& request = fakes_.dialogs.fileCalls.back().request;
    EXPECT_TRUE(fakes_.dialogs.fileCalls.back().save);
    EXPECT_EQ(request.title, QStringLiteral("ファイルを保存"));  // a save dialog says so

    // Kanji from U+8000 stay as they are (and are written as UTF-8); an
    // unpaired surrogate can't be written at all. A tag left as it stands
    // brings both into the result.
    Click(Check(0));
    // The source is < followed by a kanji, a lone low surrogate U+DC00 and >.
    Text1()->setPlainText(QStringLiteral("<語") + QChar(0xDC00) + QStringLiteral(">"));
    Item(QStringLiteral("CEdit(0)"))->trigger();
    // The test asserts that the surrogate reaches the result, so that the save below must fail.
    ASSERT_TRUE(BoxText(Text2()).contains(QChar(0xDC00)));
    fakes_.dialogs.fileAnswers.push_back(path);
    Item(QStringLiteral("CFile(3)"))->trigger();
    ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
    EXPECT_EQ(fakes_.messages.boxes[0].title, QStringLiteral("エラーが発生しました"));
    EXPECT_EQ(fakes_.messages.boxes[0].icon, MsgIcon::Warning);
    // The failed save leaves the earlier file's bytes unchanged.
    EXPECT_EQ(ReadBytes(path), QByteArray("&#97;\r\n"));
    // Only two files are left in the folder, so the failed save left no partial file behind.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).size(), 2)  // ini and out: no leftovers
        << QDir(folder_.path()).entryList(QDir::Files).join(u' ').toStdString();
}

TEST_F(FrmMainMenusTest, HelpOpensTheDocumentBesideTheProgramWhenItExists) {
    OpenActive();
    QTest::keyClick(window_.get(), Qt::Key_F1);
    // Without the help document, F1 opens nothing.
    EXPECT_TRUE(fakes_.opener.opened.isEmpty());

    const QString help = programFolder_ + QStringLiteral("Tessaron.html");
    ASSERT_TRUE(WriteBytes(help, "<html></html>"));
    // The window is opened again after the document is written, and the help item is expected to
    // be on in this new window.
    OpenActive();
    EXPECT_TRUE(Item(QStringLiteral("CHelp(0)"))->isEnabled());
    QTest::keyClick(window_.get(), Qt::Key_F1);
    EXPECT_EQ(fakes_.opener.opened, QStringList{help});
    auto* status = window_->findChild<QLabel*>(QStringLiteral("lbl(3)"));
    ASSERT_NE(status, nullptr);
    // After a successful opening, the status line stays blank.
    EXPECT_TRUE(status->text().trimmed().isEmpty());
    // No web browser: the status line says why nothing opened.
    fakes_.opener.succeed = false;
    fakes_.programs.startSucceeds = false;
    QTest::keyClick(window_.get(), Qt::Key_F1);
    EXPECT_EQ(status->text(), LoadText(870));
}

// Only openTagWizard is set, so CFile(5) is on and CFile(6) stays off. The wizard receives the
// main window as its owner.
TEST_F(FrmMainMenusTest, LinkedWindowsOpenOverTheMainWindow) {
    QWidget* owner = nullptr;
    MainWindowLinks links;
    links.openTagWizard = [&](QWidget* w) { owner = w; };
    SetMainWindowLinks(links);
    Open();
    EXPECT_TRUE(Item(QStringLiteral("CFile(5)"))->isEnabled());
    EXPECT_FALSE(Item(QStringLiteral("CFile(6)"))->isEnabled());
    Item(QStringLiteral("CFile(5)"))->trigger();
    EXPECT_EQ(owner, window_.get());
}

TEST_F(FrmMainMenusTest, BackToTheLauncherAsksOnlyWhenThereIsWork) {
    int launched = 0;
    MainWindowLinks links;
    links.openLauncher = [&](QWidget*) { ++launched; };
    SetMainWindowLinks(links);

    Open();
    Text1()->setPlainText(QStringLiteral("work"));
    // The queued No answer keeps the window open with its text, and the launcher is not called.
    fakes_.messages.answers.push_back(MsgAnswer::No);
    Item(QStringLiteral("CFile(0)"))->trigger();
    ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
    const FakeMessageBoxes::Box& box = fakes_.messages.boxes[0];
    EXPECT_EQ(box.text, LoadText(101));
    EXPECT_EQ(box.icon, MsgIcon::Question);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.title, QStringLiteral("Glyphveil"));
    EXPECT_EQ(launched, 0);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("work"));

    // Yes opens the launcher, hides the window and saves the options; this is the second question
    // box.
    fakes_.messages.answers.push_back(MsgAnswer::Yes);
    Item(QStringLiteral("CFile(0)"))->trigger();
    EXPECT_EQ(fakes_.messages.boxes.size(), 2u);
    EXPECT_EQ(launched, 1);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(Stored(QStringLiteral("EncodeType")), QStringLiteral("2"));  // saved on closing

    // Only the no-script text: nothing to lose, no question.
    Store(QStringLiteral("EncodeType"), QStringLiteral("3"));
    Open();
    NoScript()->setPlainText(QStringLiteral("n"));
    Item(QStringLiteral("CFile(0)"))->trigger();
    EXPECT_EQ(fakes_.messages.boxes.size(), 2u);  // the two questions above
    EXPECT_EQ(launched, 2);
}

}  // namespace
}  // namespace glyphveil::test
