// SPDX-License-Identifier: MIT
// What a new user runs into first: taking an edit back, copying with no
// result, dropping and opening files, previews without a browser, lists that
// show their entries whole.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QUrl>

#include "frame/localised_text.h"
#include "main_window_fixture.h"
#include "tests/support/temp_folder.h"

namespace glyphveil::test {
namespace {

class FrmMainEditsTest : public MainWindowTest {
protected:
    // The write uses EXPECT rather than ASSERT, so the path is returned even if writing fails, and
    // the test fails later at its own check.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // Simulates a drag and drop onto the source box's viewport: an enter event and then a drop
    // event, both at its centre. sendEvent delivers each event before it returns, so the
    // stack-held mime data lives long enough.
    void Drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QWidget* target = Text1()->viewport();
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    void Undo() { QTest::keyClick(Text1(), Qt::Key_Z, Qt::ControlModifier); }
};

// Paste, open, clear and a mail tag each replace the whole source, and each case checks that a
// single Ctrl+Z restores the typed text.
TEST_F(FrmMainEditsTest, CtrlZTakesBackEveryWholeReplacementOfTheSource) {
    const QString file = WriteFile(QStringLiteral("in.txt"), "from the file\n");
    struct Case {
        const char* what;
        std::function<void()> act;
        QString replaced;
    };
    const Case cases[] = {
        {"paste",
         [this] {
             fakes_.clipboard.text = QStringLiteral("pasted");
             Item(QStringLiteral("CEdit(1)"))->trigger();
         },
         QStringLiteral("pasted")},
        {"open",
         [this, file] {
             fakes_.dialogs.fileAnswers.push_back(file);
             Item(QStringLiteral("CFile(2)"))->trigger();
         },
         QStringLiteral("from the file")},
        {"clear", [this] { Click(Cmd(1)); }, QString()},
        {"mail tag", [this] { window_->InsertMailTag(QStringLiteral("<a>")); },
         QStringLiteral("<a>")},
    };
    for (const Case& c : cases) {
        // Each case starts with a newly opened window, so the undo history holds only this case's
        // edits.
        OpenActive();
        Text1()->setPlainText(QStringLiteral("typed\r\nby hand"));
        c.act();
        // The open case reads its file off the window's thread, so the test waits for the source
        // to settle before checking it.
        WaitForSource();
        EXPECT_EQ(BoxText(Text1()), c.replaced) << c.what;
        Undo();
        EXPECT_EQ(BoxText(Text1()), QStringLiteral("typed\r\nby hand")) << c.what;
        EXPECT_TRUE(Cmd(0)->isEnabled()) << c.what;  // the undo is a change like any other
    }
}

// With no result, the copy command is off, so Ctrl+C falls to the box's own copy. The selection
// reaches the system clipboard, and the fake clipboard and the status stay untouched.
TEST_F(FrmMainEditsTest, CtrlCWithoutAResultCopiesInTheFocusedBox) {
    OpenActive();
    fakes_.clipboard.text = QStringLiteral("the user's own text");
    Text1()->setPlainText(QStringLiteral("selected"));
    Text1()->setFocus();
    Text1()->selectAll();
    // The system clipboard is emptied first, so the final check sees only what the keystroke put
    // there.
    QApplication::clipboard()->clear();
    QTest::keyClick(Text1(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fakes_.clipboard.text, QStringLiteral("the user's own text"));
    EXPECT_EQ(fakes_.clipboard.writes, 0);
    EXPECT_EQ(fakes_.clipboard.clears, 0);
    EXPECT_TRUE(Status()->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("selected"));
}

TEST_F(FrmMainEditsTest, ADroppedFileLoadsLikeOpenAndOnlyOneFile) {
    const QString a = WriteFile(QStringLiteral("a.txt"), "\nfirst\nsecond\n");
    const QString b = WriteFile(QStringLiteral("b.txt"), "other");
    OpenActive();
    Drop({a});
    WaitForSource();
    // Traced for the text "\nfirst\nsecond\n": the leading empty line goes, LF becomes CR LF and
    // the final line end is dropped, which gives first\r\nsecond.
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("first\r\nsecond"));
    EXPECT_TRUE(fakes_.messages.boxes.empty());

    struct Refusal {
        QStringList paths;
        int text;
    };
    // Two files give text 196 and a folder gives text 197. In both cases a single warning box
    // appears and the source stays as it was.
    for (const Refusal& r : {Refusal{{a, b}, 196}, Refusal{{folder_.path()}, 197}}) {
        fakes_.messages.boxes.clear();
        Drop(r.paths);
        EXPECT_EQ(BoxText(Text1()), QStringLiteral("first\r\nsecond")) << r.text;
        ASSERT_EQ(fakes_.messages.boxes.size(), 1u) << r.text;
        EXPECT_EQ(fakes_.messages.boxes[0].text, LoadText(r.text));
        EXPECT_EQ(fakes_.messages.boxes[0].icon, MsgIcon::Warning);
    }
}

// Files are read off the window's thread; whatever the user puts in the box
// before the file is read wins over it.
TEST_F(FrmMainEditsTest, APasteBeforeAFileIsReadWinsOverTheFile) {
    OpenActive();
    fakes_.dialogs.fileAnswers.push_back(WriteFile(QStringLiteral("in.txt"), "from the file"));
    Item(QStringLiteral("CFile(2)"))->trigger();
    EXPECT_TRUE(Text1()->isReadOnly()) << "typing into a box a file is about to replace";
    fakes_.clipboard.text = QStringLiteral("pasted");
    // The paste arrives while the file read is still pending.
    Item(QStringLiteral("CEdit(1)"))->trigger();
    WaitForSource();
    QTest::qWait(50);  // a dropped read still finishing must not show up
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("pasted"));
    EXPECT_FALSE(Text1()->isReadOnly());
}

TEST_F(FrmMainEditsTest, OpenTakesLinuxLineEndsAndRefusesDevices) {
    OpenActive();
    fakes_.dialogs.fileAnswers.push_back(
        WriteFile(QStringLiteral("lf.txt"), "\n\nline one\n\nline two\n\n"));
    Item(QStringLiteral("CFile(2)"))->trigger();
    WaitForSource();
    // Traced for the text "\n\nline one\n\nline two\n\n": both leading empty lines go, the inner
    // blank line stays, LF becomes CR LF, and of the two trailing line ends one remains.
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("line one\r\n\r\nline two\r\n"));

    // A device read as a file would block the window or give an empty text.
    fakes_.dialogs.fileAnswers.push_back(QStringLiteral("/dev/null"));
    Item(QStringLiteral("CFile(2)"))->trigger();
    WaitForSource();
    EXPECT_EQ(BoxText(Text1()), QStringLiteral("line one\r\n\r\nline two\r\n"));
    // The refusal shows a single error box that mentions a device, and the earlier text stays in
    // the source box.
    ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
    EXPECT_TRUE(fakes_.messages.boxes[0].text.contains(QStringLiteral("device")))
        << fakes_.messages.boxes[0].text.toStdString();
    EXPECT_EQ(fakes_.messages.boxes[0].title, QStringLiteral("エラーが発生しました"));
}

TEST_F(FrmMainEditsTest, APreviewNoBrowserTookIsReportedInTheStatusLine) {
    OpenActive();
    Text1()->setPlainText(QStringLiteral("a"));
    Click(Cmd(0));
    // Both the opener and starting a program fail, so the preview reports text 198 in the status
    // line and shows no box.
    fakes_.opener.succeed = false;
    fakes_.programs.startSucceeds = false;
    Click(Cmd(3));
    EXPECT_EQ(Status()->text(), LoadText(198));
    EXPECT_TRUE(fakes_.messages.boxes.empty());

    // After another edit and conversion, a preview that opens leaves the status line empty.
    fakes_.opener.succeed = true;
    Type(Text1(), QStringLiteral("b"));
    Click(Cmd(0));
    Click(Cmd(3));
    EXPECT_TRUE(Status()->text().isEmpty());
}

// In both languages, the width of every entry in both lists must fit within the edit field that
// the style gives the list.
TEST_F(FrmMainEditsTest, ListsShowTheirLongestEntryWhole) {
    for (bool japanese : {true, false}) {
        SetUseJapanese(japanese);
        Open();
        for (QComboBox* list : {Combo(), CboCode()}) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.rect = list->rect();
            const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, list);
            for (int i = 0; i < list->count(); ++i)
                EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width())
                    << list->objectName().toStdString() << " " << list->itemText(i).toStdString();
        }
    }
}

}  // namespace
}  // namespace glyphveil::test
