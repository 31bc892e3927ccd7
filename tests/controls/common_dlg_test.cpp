// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include "controls/common_dlg.h"
#include "tests/support/fake_services.h"

namespace glyphveil {
namespace {

using test::InstalledFakes;

// Each test gets fresh fakes, so dialogs take their answers from queues that start empty and
// record every call; a dialog with no queued answer behaves as cancelled.
class CommonDlgTest : public ::testing::Test {
protected:
    InstalledFakes fakes_;
};

TEST_F(CommonDlgTest, NewInstanceStartsWithTheDocumentedValues) {
    cCommonDlg dialog;
    EXPECT_EQ(dialog.DialogTitle, QStringLiteral("Open File"));
    // FileTitle starts as 254 spaces, not as an empty string.
    EXPECT_EQ(dialog.FileTitle, QString(254, u' '));
    EXPECT_EQ(dialog.InitDir, QDir::currentPath());
    EXPECT_EQ(dialog.MaxFileSize, 255);
    EXPECT_EQ(dialog.FilterIndex, 0);
    EXPECT_TRUE(dialog.Filename.isEmpty());
    EXPECT_FALSE(dialog.CancelError);
    EXPECT_FALSE(dialog.CancelButton());
    EXPECT_EQ(dialog.Action(), 0);
    EXPECT_EQ(dialog.ErrNumber(), 0);
}

TEST_F(CommonDlgTest, FiltersBecomeQtNameFilters) {
    struct Case {
        QString filter;
        QStringList expected;
    };
    // Filters are description and pattern pairs split by bars. Each pair becomes "description
    // (patterns)", with semicolons turned into spaces and *.* turned into *; e.g. "*.htm;*.html"
    // gives "(*.htm *.html)". An empty filter gives a single all-files entry.
    const Case cases[] = {
        {{}, {QStringLiteral("All Files (*.*) (*)")}},
        {QStringLiteral("テキストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*"),
         {QStringLiteral("テキストファイル(*.txt) (*.txt)"),
          QStringLiteral("すべてのファイル(*.*) (*)")}},
        {QStringLiteral("HTMLファイル(*.htm;*.html)|*.htm;*.html|"),
         {QStringLiteral("HTMLファイル(*.htm;*.html) (*.htm *.html)")}},
        // A description without its pattern is dropped; the list ends at an
        // empty piece.
        {QStringLiteral("A|*.a|B"), {QStringLiteral("A (*.a)")}},
        {QStringLiteral("A|*.a||B|*.b"), {QStringLiteral("A (*.a)")}},
    };
    for (const Case& c : cases) {
        cCommonDlg dialog;
        dialog.SetFilter(c.filter);
        // Filter() gives back the string exactly as it was set; only QtNameFilters() parses it.
        EXPECT_EQ(dialog.Filter(), c.filter);
        EXPECT_EQ(dialog.QtNameFilters(), c.expected) << c.filter.toStdString();
    }
    // A trailing bar must not add an empty entry.
    cCommonDlg withBar, withoutBar;
    withBar.SetFilter(QStringLiteral("a|*.a|b|*.b|"));
    withoutBar.SetFilter(QStringLiteral("a|*.a|b|*.b"));
    EXPECT_EQ(withBar.QtNameFilters(), withoutBar.QtNameFilters());
}

TEST_F(CommonDlgTest, OpenPassesThePropertiesAndTakesTheChoice) {
    QWidget form;
    cCommonDlg dialog;
    dialog.SetForm(&form);
    dialog.DialogTitle = QStringLiteral("ファイルを開く");
    dialog.SetFilter(QStringLiteral("T|*.txt|H|*.htm"));
    // FilterIndex counts from 1, so 2 picks the second filter, which the request shows as 1.
    dialog.FilterIndex = 2;
    dialog.Filename = QStringLiteral("start.txt");
    dialog.InitDir = QStringLiteral("/srv/pages");
    dialog.DefaultExt = QStringLiteral(".htm");
    fakes_.dialogs.fileAnswers.push_back(QStringLiteral("/srv/pages/chosen.htm"));

    dialog.ShowOpen();

    ASSERT_EQ(fakes_.dialogs.fileCalls.size(), 1u);
    const auto& call = fakes_.dialogs.fileCalls[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.request.owner, &form);
    EXPECT_EQ(call.request.title, QStringLiteral("ファイルを開く"));
    EXPECT_EQ(call.request.nameFilters,
              (QStringList{QStringLiteral("T (*.txt)"), QStringLiteral("H (*.htm)")}));
    EXPECT_EQ(call.request.selectedFilter, 1);
    EXPECT_EQ(call.request.fileName, QStringLiteral("start.txt"));
    EXPECT_EQ(call.request.initialFolder, QStringLiteral("/srv/pages"));
    // The leading dot of DefaultExt is dropped before it is handed on as the suffix.
    EXPECT_EQ(call.request.defaultSuffix, QStringLiteral("htm"));
    EXPECT_EQ(dialog.Filename, QStringLiteral("/srv/pages/chosen.htm"));
    // FileTitle takes the name part of the chosen path, and Action records 1 for the open dialog.
    EXPECT_EQ(dialog.FileTitle, QStringLiteral("chosen.htm"));
    EXPECT_EQ(dialog.Action(), 1);
}

TEST_F(CommonDlgTest, FilterIndexSelectsFromOneAndFallsBackToTheFirst) {
    // Pairs of FilterIndex and expected selection: 0 and 1 both select the first filter, 2 the
    // second, and 3 (past the two filters) or a negative number falls back to the first.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {-4, 0}};
    for (const auto& [index, selected] : cases) {
        cCommonDlg dialog;
        dialog.SetFilter(QStringLiteral("a|*.a|b|*.b"));
        dialog.FilterIndex = index;
        dialog.ShowSave();
        EXPECT_EQ(fakes_.dialogs.fileCalls.back().request.selectedFilter, selected) << index;
        EXPECT_TRUE(fakes_.dialogs.fileCalls.back().save);
    }
}

// No answers are queued, so every dialog in this test is cancelled.
TEST_F(CommonDlgTest, CancelLeavesFilenameUnlessCancelErrorIsSet) {
    cCommonDlg fresh;
    fresh.ShowOpen();
    EXPECT_TRUE(fresh.Filename.isEmpty());
    EXPECT_FALSE(fresh.CancelButton());

    cCommonDlg preset;
    preset.Filename = QStringLiteral("/x/keep.txt");
    preset.ShowSave();
    // Without CancelError, a cancel keeps a preset Filename and leaves CancelButton false.
    EXPECT_EQ(preset.Filename, QStringLiteral("/x/keep.txt"));
    EXPECT_FALSE(preset.CancelButton());

    cCommonDlg strict;
    strict.CancelError = true;
    strict.Filename = QStringLiteral("/x/keep.txt");
    strict.ShowOpen();
    // With CancelError set, a cancel clears Filename and sets CancelButton, yet Action still
    // records the open dialog.
    EXPECT_TRUE(strict.Filename.isEmpty());
    EXPECT_TRUE(strict.CancelButton());
    EXPECT_EQ(strict.Action(), 1);
}

TEST_F(CommonDlgTest, SettingActionShowsThatDialog) {
    cCommonDlg dialog;
    fakes_.dialogs.fileAnswers.push_back(QStringLiteral("/x/saved.txt"));
    // Setting Action to 2 shows the save dialog at once and takes its answer.
    dialog.SetAction(2);
    ASSERT_EQ(fakes_.dialogs.fileCalls.size(), 1u);
    EXPECT_TRUE(fakes_.dialogs.fileCalls[0].save);
    EXPECT_EQ(dialog.Filename, QStringLiteral("/x/saved.txt"));

    // A number with no dialog is stored but shows nothing, so the call count stays at one.
    dialog.SetAction(9);
    EXPECT_EQ(dialog.Action(), 9);
    EXPECT_EQ(fakes_.dialogs.fileCalls.size(), 1u);
}

// SetForm copies the name, size and style flags of the form's font into the dialog's font fields.
TEST_F(CommonDlgTest, FormLendsItsFont) {
    QWidget form;
    QFont font(QStringLiteral("VL Gothic"), 11);
    font.setBold(true);
    font.setUnderline(true);
    form.setFont(font);
    cCommonDlg dialog;
    dialog.SetForm(&form);
    EXPECT_EQ(dialog.FontName, QStringLiteral("VL Gothic"));
    EXPECT_EQ(dialog.FontSize, 11.0);
    EXPECT_TRUE(dialog.FontBold);
    EXPECT_TRUE(dialog.FontUnderline);
    EXPECT_FALSE(dialog.FontItalic);
    EXPECT_FALSE(dialog.FontStrikethru);
}

TEST_F(CommonDlgTest, ColorAndFontDialogs) {
    cCommonDlg dialog;
    dialog.Color = QColor(Qt::red);
    fakes_.dialogs.colorAnswers.push_back(QColor(Qt::blue));
    dialog.ShowColor();
    EXPECT_EQ(fakes_.dialogs.colorCalls.at(0), QColor(Qt::red));
    EXPECT_EQ(dialog.Color, QColor(Qt::blue));
    EXPECT_FALSE(dialog.CancelButton());
    // No colour answer is left, so this call is cancelled; Color keeps blue from the first call.
    dialog.ShowColor();  // cancelled
    EXPECT_EQ(dialog.Color, QColor(Qt::blue));
    EXPECT_TRUE(dialog.CancelButton());
    EXPECT_EQ(dialog.Action(), 3);

    dialog.FontName = QStringLiteral("VL Gothic");
    dialog.FontSize = 30;
    dialog.FontItalic = true;
    dialog.flags = 0x2000;  // keep the size within Min..Max
    dialog.Min = 8;
    dialog.Max = 20;
    fakes_.dialogs.fontAnswers.push_back(QFont(QStringLiteral("IPAGothic"), 40));
    dialog.ShowFont();
    const QFont start = fakes_.dialogs.fontCalls.at(0);
    EXPECT_EQ(start.family(), QStringLiteral("VL Gothic"));
    EXPECT_EQ(start.pointSizeF(), 30.0);
    EXPECT_TRUE(start.italic());
    EXPECT_EQ(dialog.FontName, QStringLiteral("IPAGothic"));
    // The answer's size of 40 is cut down to Max (20), and italic follows the answer's font, which
    // isn't italic.
    EXPECT_EQ(dialog.FontSize, 20.0);
    EXPECT_FALSE(dialog.FontItalic);

    // A cancelled font dialog clears the font fields and also resets Color to black, although
    // Color was blue.
    dialog.ShowFont();  // cancelled: everything cleared
    EXPECT_TRUE(dialog.CancelButton());
    EXPECT_TRUE(dialog.FontName.isEmpty());
    EXPECT_EQ(dialog.FontSize, 0.0);
    EXPECT_EQ(dialog.Color, QColor(0, 0, 0));
    EXPECT_EQ(dialog.Action(), 4);
}

TEST_F(CommonDlgTest, PrinterCountsAsCancelledAndHelpOpensItsFile) {
    cCommonDlg dialog;
    dialog.CancelError = true;
    dialog.Filename = QStringLiteral("/x/a.txt");
    // The printer dialog is always taken as cancelled; with CancelError set, this sets
    // CancelButton.
    dialog.ShowPrinter();
    EXPECT_TRUE(dialog.CancelButton());
    EXPECT_EQ(dialog.Action(), 5);

    dialog.HelpFile = QStringLiteral("/opt/glyphveil/Tessaron.html");
    // With HelpCommand still 0, ShowHelp opens nothing; once HelpCommand is set, it hands HelpFile
    // to the opener.
    dialog.ShowHelp();  // no command: nothing
    EXPECT_TRUE(fakes_.opener.opened.isEmpty());
    dialog.HelpCommand = 3;
    dialog.ShowHelp();
    EXPECT_EQ(fakes_.opener.opened, QStringList{dialog.HelpFile});
    EXPECT_EQ(dialog.Action(), 6);
}

TEST(CommonDlgErrorTest, ErrorNumbersHaveTheirTexts) {
    EXPECT_EQ(CommonDialogErrorText(0), QStringLiteral(u"未知のｴﾗｰです。"));
    EXPECT_EQ(CommonDialogErrorText(32755),
              QStringLiteral(u"[キャンセル] ボタンが選択されました。"));
    // Two different numbers share one text; a fresh dialog's ErrDescription matches the text for
    // 0, because ErrNumber starts at 0.
    EXPECT_EQ(CommonDialogErrorText(28668), CommonDialogErrorText(28671));
    EXPECT_EQ(CommonDialogErrorText(-32768),
              QStringLiteral(u"関数がダイアログ ボックスをロードできません。"));
    EXPECT_EQ(cCommonDlg().ErrDescription(), CommonDialogErrorText(0));
}

}  // namespace
}  // namespace glyphveil
