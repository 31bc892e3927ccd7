// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "engine/random_source.h"
#include "frame/localised_text.h"
#include "riskcheck/window/frm_risk_check.h"
#include "riskcheck/window/risk_check_texts.h"
#include "tests/support/fake_services.h"
#include "tests/support/gui_test_app.h"

namespace glyphveil {
namespace {

// This text is the window title, the title of every message box and the text of label 0.
const QString kTitle = QStringLiteral("HTML リスク チェッカー");
// The close question asked on pages 0 and 1.
const QString kAbortScan = QStringLiteral("HTMLファイルのスキャンを中止しますか？");
// The close question asked on pages 3 to 6.
const QString kAbortFix = QStringLiteral("非安全要素除去を中止しますか？");

const char kPage[] =
    "<html><head><meta charset=\"utf-8\"><title>Contact</title></head><body>\r\n"
    "<p>Mail <a href=\"mailto:info@example.jp\">info@example.jp</a> or sales@example.jp.</p>\r\n"
    "<img src=\"logo@2x.png\">\r\n"
    "</body></html>\r\n";

class RiskCheckTest : public ::testing::Test {
protected:
    // The item asker is replaced so no modal dialog opens. It records each current value it is
    // given and answers from the queue. Once the queue is empty it returns an empty string, which
    // the form treats as a cancelled request. The random source gets a fixed seed so every run
    // sees the same sequence.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        source_ = Write(QStringLiteral("page.html"), kPage);
        form_.SetItemAsker([this](QWidget*, const QString& current) {
            asked_.append(current);
            return answers_.isEmpty() ? QString() : answers_.takeFirst();
        });
        form_.SetRandomSource(std::make_shared<RandomSource>(7));
        form_.show();
    }

    // If the file can't be opened, a test failure is recorded but the path is still returned.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // An unreadable file reads as "<missing>" rather than as empty bytes, so a comparison against
    // expected output fails visibly.
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    template <typename T>
    T* Find(const QString& name) {
        // A missing widget records a failure that names it, and the function then returns null.
        T* found = form_.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QPushButton* Cmd(int i) { return Find<QPushButton>(QStringLiteral("Cmd(%1)").arg(i)); }
    QLabel* Lbl(int i) { return Find<QLabel>(QStringLiteral("Lbl(%1)").arg(i)); }
    // The rows of a list view, read through its model as a user sees them.
    struct Rows {
        QListView* view;
        int count() const { return view->model()->rowCount(); }
        // Indexes the model in the view's own column, so the text and check state are the ones the
        // view shows.
        QModelIndex At(int row) const { return view->model()->index(row, view->modelColumn()); }
        QString Text(int row) const { return At(row).data().toString(); }
        Qt::CheckState State(int row) const {
            return At(row).data(Qt::CheckStateRole).value<Qt::CheckState>();
        }
        void SetState(int row, Qt::CheckState state) {
            view->model()->setData(At(row), state, Qt::CheckStateRole);
        }
        // A negative row clears the current index, leaving no entry selected.
        void setCurrentRow(int row) { view->setCurrentIndex(row < 0 ? QModelIndex() : At(row)); }
        bool isVisible() const { return view->isVisible(); }
    };
    // Each row shows the item followed by the reason it was listed, and carries a check box.
    Rows List() { return {Find<QListView>(QStringLiteral("List"))}; }
    // This hidden list holds the bare item texts, row for row with List.
    Rows ListBak() { return {Find<QListView>(QStringLiteral("ListBak"))}; }
    QLineEdit* Box(const char* name) { return Find<QLineEdit>(QString::fromLatin1(name)); }
    // PicFrame(i) is the widget of wizard page i. Exactly one of them is visible at a time.
    QWidget* Page(int i) { return Find<QWidget>(QStringLiteral("PicFrame(%1)").arg(i)); }

    // Clicks and lets a scan or fix started by it run to its end.
    void Click(QPushButton* button) {
        // A disabled button's click() does nothing, so without this assertion the test would go on
        // from the wrong page.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
        while (form_.Busy()) test::ProcessEventsFor(5);
        // One more pass after Busy turns false, so the events posted when the work finished are
        // handled before the checks.
        test::ProcessEventsFor(1);
    }
    void Next() { Click(Cmd(1)); }
    void Back() { Click(Cmd(0)); }

    // To the result page with file (the page by default).
    void ScanTo(const QString& file = {}) {
        // Moves from page 0 to page 1. The second Next then scans the file. It lands on page 3
        // when items are found and on page 9 when none are, and it stays on page 1 after an error.
        Next();
        Box("TxtFileName")->setText(file.isEmpty() ? source_ : file);
        Next();
    }
    // From the result page through destination and method to the summary.
    void ToSummary(const QString& folder, const QString& name) {
        // Moves from page 3 to 4, fills in the destination, then goes on to 5 (method) and 6
        // (summary).
        Next();
        Box("TxtSavePath")->setText(folder);
        Box("TxtSaveName")->setText(name);
        Next();
        Next();
    }
    QString LastMessage() {
        // Returns an empty string when no message box has been shown yet.
        return fakes_.messages.boxes.empty() ? QString() : fakes_.messages.boxes.back().text;
    }

    QTemporaryDir dir_;
    QString source_;
    // Members are built in declaration order and destroyed in reverse. The fakes therefore exist
    // before form_ is built and outlive it, and dir_ is ready before SetUp writes source_ into it.
    test::InstalledFakes fakes_;
    QStringList asked_;
    QStringList answers_;
    FrmRiskCheck form_;
};

TEST_F(RiskCheckTest, OpensOnTheWelcomePageWithFixedTexts) {
    EXPECT_EQ(form_.windowTitle(), kTitle);
    EXPECT_EQ(form_.CurrentPage(), 0);
    EXPECT_TRUE(Page(0)->isVisible());
    // Pages 0 to 9 all exist, and only page 0 is shown at first.
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(Page(i)->isVisible()) << i;
    EXPECT_EQ(Cmd(0)->text(), QStringLiteral("< 戻る(&B)"));
    EXPECT_EQ(Cmd(1)->text(), QStringLiteral("次へ(&N) >"));
    EXPECT_EQ(Cmd(2)->text(), QStringLiteral("キャンセル(&C)"));
    EXPECT_FALSE(Cmd(0)->isEnabled());
    EXPECT_TRUE(Cmd(1)->isDefault());
    EXPECT_EQ(Lbl(0)->text(), kTitle);
    EXPECT_TRUE(Find<QRadioButton>(QStringLiteral("OptFrame05(1)"))->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(QStringLiteral("ChkFrame04"))->isChecked());
    // The window offers no maximize button.
    EXPECT_FALSE(form_.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(RiskCheckTest, ScanListsDistinctAddressesAndFileNamesUnchecked) {
    Next();
    EXPECT_TRUE(Cmd(0)->isEnabled());
    // With no file name, Next shows one warning box and stays on page 1.
    Next();  // no file name
    EXPECT_EQ(form_.CurrentPage(), 1);
    ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
    EXPECT_EQ(LastMessage(), QStringLiteral("スキャンを行うファイルを指定してください。"));
    EXPECT_EQ(fakes_.messages.boxes.back().icon, MsgIcon::Warning);
    EXPECT_EQ(fakes_.messages.boxes.back().title, kTitle);

    Box("TxtFileName")->setText(source_);
    Next();
    // The scan passes through page 2 and stops on page 3, the result page.
    ASSERT_EQ(form_.CurrentPage(), 3);
    EXPECT_TRUE(Cmd(0)->isEnabled() && Cmd(1)->isEnabled() && Cmd(2)->isEnabled());
    EXPECT_TRUE(Lbl(7)->text().isEmpty());
    EXPECT_EQ(Lbl(9)->text(),
              QStringLiteral("スキャンの結果、3 個の非安全要素が発見されました。\n"
                             "以下のリストに発見された非安全要素、原因を表示します。\n"
                             "修正を行う項目にはチェックを入れてください。"));
    const QStringList items{QStringLiteral("info@example.jp"), QStringLiteral("sales@example.jp"),
                            QStringLiteral("logo@2x.png")};
    ASSERT_EQ(List().count(), 3);
    ASSERT_EQ(ListBak().count(), 3);
    EXPECT_FALSE(ListBak().isVisible());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ListBak().Text(i), items[i]);
    EXPECT_EQ(List().Text(0), QStringLiteral("info@example.jp - メールアドレスを符号化せずに掲載"));
    // Both addresses start checked and the image name starts unchecked.
    EXPECT_EQ(List().State(0), Qt::Checked);
    EXPECT_EQ(List().State(1), Qt::Checked);
    EXPECT_EQ(List().State(2), Qt::Unchecked);

    // Back from the result page skips the scanning page; scanning again
    // discards what was added by hand.
    answers_ << QStringLiteral("by@hand.jp");
    // The queued answer adds a fourth row. The rescan that follows rebuilds the list from the file
    // alone.
    Click(Find<QPushButton>(QStringLiteral("CmdFrame03(0)")));
    EXPECT_EQ(List().count(), 4);
    Back();
    EXPECT_EQ(form_.CurrentPage(), 1);
    Next();
    EXPECT_EQ(form_.CurrentPage(), 3);
    EXPECT_EQ(List().count(), 3);
}

TEST_F(RiskCheckTest, EnterInTheFileBoxActsAsNext) {
    Next();
    Box("TxtFileName")->setText(source_);
    Box("TxtFileName")->setFocus();
    // Return reaches Cmd(1) because it is the default button, so the scan starts just as it would
    // from a click.
    QTest::keyClick(Box("TxtFileName"), Qt::Key_Return);
    while (form_.Busy()) test::ProcessEventsFor(5);
    test::ProcessEventsFor(1);
    EXPECT_EQ(form_.CurrentPage(), 3);
}

TEST_F(RiskCheckTest, UnreadableFileIsReportedAndTheWizardStaysOnThePage) {
    ScanTo(dir_.filePath(QStringLiteral("missing.html")));
    EXPECT_EQ(form_.CurrentPage(), 1);
    EXPECT_TRUE(Page(1)->isVisible());
    // The message begins with a fixed line ended by CRLF and then names the file.
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("ファイルを読み込めませんでした。\r\n")));
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("missing.html")));
    // Next stays enabled so the user can correct the name and try again.
    EXPECT_TRUE(Cmd(1)->isEnabled());
}

TEST_F(RiskCheckTest, NothingFoundLeadsToPageNineAndOnToAnEmptyList) {
    ScanTo(Write(QStringLiteral("clean.html"), "<p>nothing here</p>\r\n"));
    EXPECT_EQ(form_.CurrentPage(), 9);
    // Back from page 9 goes to page 1, the same as from page 3. The two Nexts that follow rescan
    // to page 9 and then go on to page 3 with an empty list.
    Back();
    EXPECT_EQ(form_.CurrentPage(), 1);
    Next();
    Next();
    EXPECT_EQ(form_.CurrentPage(), 3);
    EXPECT_EQ(List().count(), 0);
    EXPECT_EQ(Lbl(9)->text(),
              QStringLiteral("スキャンの結果、非安全要素は発見されませんでした。\n"
                             "修正を行う項目を「追加」ボタンを使用して追加してください。"));
    // No checked entry: quit? No stays; Yes asks the close question, whose No stays too.
    fakes_.messages.answers = {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::No};
    Next();
    EXPECT_EQ(LastMessage(),
              QStringLiteral("修正を行う項目が一つも選択されていません。\r\n終了しますか？"));
    EXPECT_EQ(fakes_.messages.boxes.back().icon, MsgIcon::Question);
    Next();
    EXPECT_EQ(LastMessage(), kAbortFix);
    EXPECT_EQ(form_.CurrentPage(), 3);
    EXPECT_TRUE(form_.isVisible());
    // Yes to both questions closes the window.
    fakes_.messages.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    Next();
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(RiskCheckTest, CloseRequestAsksByPage) {
    const struct {
        int page;
        QString question;  // empty: closes without asking
    } cases[] = {{0, kAbortScan}, {1, kAbortScan}, {3, kAbortFix}, {4, kAbortFix},
                 {5, kAbortFix},  {6, kAbortFix},  {9, {}}};
    for (const auto& c : cases) {
        // Each case uses a new form, so the pages it passes leave nothing behind for the next
        // case. Its message boxes still go to the fixture's fakes.
        FrmRiskCheck form;
        form.show();
        auto click = [&form](int i) {
            form.findChild<QPushButton*>(QStringLiteral("Cmd(%1)").arg(i))->click();
            while (form.Busy()) test::ProcessEventsFor(5);
        };
        if (c.page >= 1) click(1);
        if (c.page >= 3) {
            // Page 9 needs a file with nothing to find. Every other page needs the fixture page,
            // which has items.
            form.SetFileName(c.page == 9 ? Write(QStringLiteral("clean.html"), "<p>none</p>")
                                         : source_);
            click(1);
        }
        if (c.page >= 4 && c.page != 9) {
            // Checking overwrite lets page 4 pass without a folder or a name. The loop then clicks
            // Next from page 3 up to the target page.
            form.findChild<QCheckBox*>(QStringLiteral("ChkFrame04"))->setChecked(true);
            for (int i = 3; i < c.page; ++i) click(1);
        }
        ASSERT_EQ(form.CurrentPage(), c.page);
        // Counting the boxes first means only questions raised by this close are checked.
        const std::size_t before = fakes_.messages.boxes.size();
        // No declines closing, so the window must still be open on the same page afterwards.
        fakes_.messages.answers = {MsgAnswer::No};
        form.close();  // the title bar's close button
        if (c.question.isEmpty()) {
            EXPECT_EQ(fakes_.messages.boxes.size(), before) << c.page;
            EXPECT_FALSE(form.isVisible()) << c.page;
            continue;
        }
        ASSERT_EQ(fakes_.messages.boxes.size(), before + 1) << c.page;
        EXPECT_EQ(LastMessage(), c.question) << c.page;
        EXPECT_EQ(fakes_.messages.boxes.back().buttons, MsgButtons::YesNo);
        EXPECT_TRUE(form.isVisible()) << c.page;
        EXPECT_EQ(form.CurrentPage(), c.page);
        fakes_.messages.answers = {MsgAnswer::Yes};
        // Yes this time, so Cancel closes the form after asking the same question.
        click(2);  // Cancel asks the same
        EXPECT_EQ(LastMessage(), c.question) << c.page;
        EXPECT_FALSE(form.isVisible()) << c.page;
    }
}

TEST_F(RiskCheckTest, DestinationPageRulesAndOverwriteOption) {
    ScanTo();
    Next();
    ASSERT_EQ(form_.CurrentPage(), 4);
    Next();
    // The folder is checked before the name, and each empty field stops the wizard with its own
    // message.
    EXPECT_EQ(LastMessage(), QStringLiteral("保存先が入力されていません。"));
    Box("TxtSavePath")->setText(dir_.path());
    Next();
    EXPECT_EQ(LastMessage(), QStringLiteral("ファイル名が入力されていません。"));
    EXPECT_EQ(form_.CurrentPage(), 4);
    auto* overwrite = Find<QCheckBox>(QStringLiteral("ChkFrame04"));
    overwrite->setChecked(true);
    for (const char* name : {"Lbl(12)", "TxtSavePath", "CmdFrame04", "Lbl(13)", "TxtSaveName"})
        EXPECT_FALSE(Find<QWidget>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(Box("TxtSavePath")->text(), dir_.path());  // texts stay as typed
    const std::size_t messages = fakes_.messages.boxes.size();
    Next();
    // With overwrite on, page 4 passes without showing any message box.
    EXPECT_EQ(fakes_.messages.boxes.size(), messages);
    EXPECT_EQ(form_.CurrentPage(), 5);
    Back();
    // Clearing overwrite enables the destination fields again.
    overwrite->setChecked(false);
    EXPECT_TRUE(Box("TxtSaveName")->isEnabled());
    overwrite->setChecked(true);
    Next();

    // The JavaScript warning shows with option 1 only.
    auto* normal = Find<QRadioButton>(QStringLiteral("OptFrame05(0)"));
    normal->setChecked(true);
    EXPECT_FALSE(Lbl(16)->isVisible());
    Find<QRadioButton>(QStringLiteral("OptFrame05(1)"))->setChecked(true);
    EXPECT_TRUE(Lbl(16)->isVisible());
    normal->setChecked(true);
    Next();
    // Two items count because the image name stayed unchecked. With overwrite on, the destination
    // is the source path itself.
    EXPECT_EQ(Find<QPlainTextEdit>(QStringLiteral("txtSettings"))->toPlainText(),
              QStringLiteral("修正元ファイル名：%1\n修正を行う項目数： 2\n保存先：%1 (上書き保存)\n"
                             "修正方法：通常コードでの符号化（JavaScript不使用）")
                  .arg(source_));
    Next();
    ASSERT_EQ(form_.CurrentPage(), 8);
    // With overwrite the fix rewrites the source file. The checked address is gone from it and the
    // unchecked image name remains.
    const QByteArray written = Read(source_);
    EXPECT_FALSE(written.contains("info@example.jp"));
    EXPECT_TRUE(written.contains("logo@2x.png"));  // unchecked
    // CmdFrame08 opens the file that was written, which here is the source.
    Click(Find<QPushButton>(QStringLiteral("CmdFrame08")));
    EXPECT_EQ(fakes_.opener.opened, QStringList{source_});
}

TEST_F(RiskCheckTest, FixWritesTheDestinationAndChecksIt) {
    ScanTo();
    // Checking the image name raises the count to 3.
    List().SetState(2, Qt::Checked);
    ToSummary(dir_.path(), QStringLiteral("out.html"));
    ASSERT_EQ(form_.CurrentPage(), 6);
    EXPECT_EQ(Find<QPlainTextEdit>(QStringLiteral("txtSettings"))->toPlainText(),
              QStringLiteral("修正元ファイル名：%1\n修正を行う項目数： 3\n保存先：%2/out.html\n"
                             "修正方法：JavaScript＋通常コードでの符号化")
                  .arg(source_, dir_.path()));
    // Back from the summary returns to the method page.
    Back();
    EXPECT_EQ(form_.CurrentPage(), 5);
    Next();
    Next();
    ASSERT_EQ(form_.CurrentPage(), 8);
    EXPECT_EQ(Lbl(21)->text(), QStringLiteral("作業完了！"));
    // On the completion page Back and Cancel are disabled and Next becomes the Finish button.
    EXPECT_FALSE(Cmd(0)->isEnabled());
    EXPECT_FALSE(Cmd(2)->isEnabled());
    EXPECT_TRUE(Cmd(1)->isEnabled());
    EXPECT_EQ(Cmd(1)->text(), QStringLiteral("完了(&F)"));
    const QByteArray out = Read(dir_.filePath(QStringLiteral("out.html")));
    EXPECT_FALSE(out.contains("@example.jp"));
    // Without overwrite the source keeps its exact bytes.
    EXPECT_EQ(Read(source_), QByteArray(kPage));  // the source is untouched
    const QString check = Find<QLabel>(QStringLiteral("LblHarvest"))->text();
    EXPECT_TRUE(check.contains(QStringLiteral("(修正した 3 項目)"))) << check.toStdString();
    EXPECT_TRUE(check.contains(QStringLiteral("(H1)：0 項目"))) << check.toStdString();
    EXPECT_TRUE(check.contains(QStringLiteral("(H3)："))) << check.toStdString();
    Click(Find<QPushButton>(QStringLiteral("CmdFrame08")));
    EXPECT_EQ(fakes_.opener.opened, QStringList{dir_.filePath(QStringLiteral("out.html"))});
    const std::size_t messages = fakes_.messages.boxes.size();
    // Closing from the completion page asks nothing, unlike pages 0 to 6.
    Next();  // Finish closes without a question
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(fakes_.messages.boxes.size(), messages);
}

// The fourth method writes links revealed on a person's gesture, and the
// completion page counts them apart from what a script-running reader gets.
TEST_F(RiskCheckTest, RevealOnGestureIsTheLastMethodAndItsOwnClass) {
    ScanTo();
    Next();
    Box("TxtSavePath")->setText(dir_.path());
    Box("TxtSaveName")->setText(QStringLiteral("out.html"));
    Next();
    ASSERT_EQ(form_.CurrentPage(), 5);
    // Option 3 is the fourth and last method.
    Find<QRadioButton>(QStringLiteral("OptFrame05(3)"))->setChecked(true);
    EXPECT_TRUE(Lbl(16)->isVisible());  // it needs JavaScript too
    Next();
    EXPECT_TRUE(Find<QPlainTextEdit>(QStringLiteral("txtSettings"))
                    ->toPlainText()
                    .endsWith(QStringLiteral(
                        "修正方法：人が操作したときに表示するリンク（JavaScript使用）")));
    Next();
    ASSERT_EQ(form_.CurrentPage(), 8);
    const QByteArray out = Read(dir_.filePath(QStringLiteral("out.html")));
    // Both addresses are replaced by markup that carries this attribute, and no plain address is
    // left.
    EXPECT_TRUE(out.contains("data-reveal-mail")) << out.toStdString();
    EXPECT_FALSE(out.contains("@example.jp")) << out.toStdString();
    const QString check = Find<QLabel>(QStringLiteral("LblHarvest"))->text();
    // Counts of this kind appear in the text as "(Hn)：count 項目", following the pattern the other
    // tests read as well.
    EXPECT_TRUE(check.contains(QStringLiteral("(H4)：0 項目"))) << check.toStdString();
    EXPECT_TRUE(check.contains(
        QStringLiteral("人が操作したときだけ表示 (どの収集プログラムも読めない)：2 項目")))
        << check.toStdString();
}

// A page read as XML has no document.write: the script method writes numeric
// references there, and the completion page says why.
TEST_F(RiskCheckTest, XhtmlPagesGetReferencesInsteadOfScripts) {
    // The XML declaration and namespace make this file a page read as XML.
    const QString xhtml =
        Write(QStringLiteral("contact.xhtml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n"
              "<p>Mail <a href=\"mailto:info@example.jp\">info@example.jp</a></p>\n"
              "</body></html>\n");
    ScanTo(xhtml);
    ToSummary(dir_.path(), QStringLiteral("out.xhtml"));
    Next();
    ASSERT_EQ(form_.CurrentPage(), 8);
    const QByteArray out = Read(dir_.filePath(QStringLiteral("out.xhtml")));
    EXPECT_FALSE(out.contains("<script")) << out.toStdString();
    EXPECT_FALSE(out.contains("@example.jp")) << out.toStdString();
    // The addresses come out as numeric character references, with no script element anywhere.
    EXPECT_TRUE(out.contains("&#")) << out.toStdString();
    EXPECT_TRUE(Find<QLabel>(QStringLiteral("LblHarvest"))->text().contains(LoadText(701)));
}

TEST_F(RiskCheckTest, FailedWriteIsReportedAndBackLeadsToTheDestination) {
    ScanTo();
    // The folder doesn't exist, so the write fails once the fix runs.
    ToSummary(dir_.filePath(QStringLiteral("no/such/folder")), QStringLiteral("out.html"));
    Next();
    ASSERT_EQ(form_.CurrentPage(), 8);
    EXPECT_EQ(Lbl(22)->text(), QStringLiteral("保存できませんでした"));
    EXPECT_TRUE(Lbl(23)->text().contains(QStringLiteral("no/such/folder")))
        << Lbl(23)->text().toStdString();
    // The open button is hidden and Finish is disabled, so the only way forward is Back.
    EXPECT_FALSE(Find<QPushButton>(QStringLiteral("CmdFrame08"))->isVisible());
    EXPECT_FALSE(Cmd(1)->isEnabled());
    // A failed write leaves the source exactly as it was.
    EXPECT_EQ(Read(source_), QByteArray(kPage));
    Back();
    // Back from a failed write skips the summary and method pages and goes straight to the
    // destination page.
    EXPECT_EQ(form_.CurrentPage(), 4);
    Box("TxtSavePath")->setText(dir_.path());
    // Three Nexts go from page 4 to 5, from 5 to 6 and from 6 to 8, where the fix runs again.
    Next();
    Next();
    Next();
    EXPECT_EQ(form_.CurrentPage(), 8);
    EXPECT_EQ(Lbl(22)->text(), QStringLiteral("作業完了！"));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("out.html"))));
}

TEST_F(RiskCheckTest, AddAndCorrectItems) {
    ScanTo();
    auto* add = Find<QPushButton>(QStringLiteral("CmdFrame03(0)"));
    auto* correct = Find<QPushButton>(QStringLiteral("CmdFrame03(1)"));
    answers_ << QStringLiteral(" Taro Yamada ");
    Click(add);
    ASSERT_EQ(List().count(), 4);
    EXPECT_EQ(List().Text(3), QStringLiteral(" Taro Yamada "));
    // Added to be fixed: checked, and counted at once.
    EXPECT_EQ(List().State(3), Qt::Checked);
    // The count label updates as soon as a row is added and again when a check box changes.
    EXPECT_EQ(Find<QLabel>(QStringLiteral("LblCount"))->text(),
              QStringLiteral("リストの 4 項目のうち 3 項目を修正します。"));
    List().SetState(0, Qt::Unchecked);
    EXPECT_EQ(Find<QLabel>(QStringLiteral("LblCount"))->text(),
              QStringLiteral("リストの 4 項目のうち 2 項目を修正します。"));
    EXPECT_EQ(ListBak().Text(3), QStringLiteral(" Taro Yamada "));
    // The answer queue is empty here, so the asker returns an empty string and the list stays the
    // same.
    Click(add);  // cancelled: nothing added
    EXPECT_EQ(List().count(), 4);

    List().setCurrentRow(-1);
    const qsizetype asked = asked_.size();
    // With no current row the asker is never called.
    Click(correct);  // no current entry: nothing to correct
    EXPECT_EQ(asked_.size(), asked);

    List().setCurrentRow(1);
    answers_ << QStringLiteral("sales@example.co.jp");
    Click(correct);
    // The asker is given the bare text from ListBak, not the displayed text that has the reason
    // appended.
    EXPECT_EQ(asked_.back(), QStringLiteral("sales@example.jp"));
    EXPECT_EQ(ListBak().Text(1), QStringLiteral("sales@example.co.jp"));
    // A correction replaces the text in both lists, marks the row as corrected by the user and
    // checks it.
    EXPECT_EQ(List().Text(1), QStringLiteral("sales@example.co.jp - ユーザーによる修正済"));
    EXPECT_EQ(List().State(1), Qt::Checked);
    // An empty answer leaves the earlier correction in place.
    Click(correct);  // cancelled
    EXPECT_EQ(ListBak().Text(1), QStringLiteral("sales@example.co.jp"));
}

TEST_F(RiskCheckTest, BrowseButtonsAndFileDrops) {
    Next();
    // Each call to the fake file dialog takes the next queued answer. The second click finds the
    // queue empty, gets no path and leaves the box as it was.
    fakes_.dialogs.fileAnswers.push_back(QStringLiteral("/chosen/page.htm"));
    Click(Find<QPushButton>(QStringLiteral("CmdFrame01")));
    ASSERT_EQ(fakes_.dialogs.fileCalls.size(), 1u);
    EXPECT_EQ(fakes_.dialogs.fileCalls[0].request.title, QStringLiteral("ファイルの選択"));
    EXPECT_EQ(Box("TxtFileName")->text(), QStringLiteral("/chosen/page.htm"));
    Click(Find<QPushButton>(QStringLiteral("CmdFrame01")));  // cancelled
    EXPECT_EQ(Box("TxtFileName")->text(), QStringLiteral("/chosen/page.htm"));

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/dropped/one.html")),
                   QUrl::fromLocalFile(QStringLiteral("/dropped/two.html"))});
    // A drag enters before it drops, as from a file manager.
    auto dropOn = [](QWidget* box, const QMimeData* data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    };
    // When two files are dropped, the box takes the first one.
    dropOn(Box("TxtFileName"), &files);
    EXPECT_EQ(Box("TxtFileName")->text(), QStringLiteral("/dropped/one.html"));
    QMimeData text;
    text.setText(QStringLiteral("plain text"));
    // A drop that carries text but no URLs leaves the box unchanged.
    dropOn(Box("TxtFileName"), &text);
    EXPECT_EQ(Box("TxtFileName")->text(), QStringLiteral("/dropped/one.html"));

    Box("TxtFileName")->setText(source_);
    // The first Next scans and reaches page 3, and the second reaches page 4, where the folder
    // button lives.
    Next();
    Next();
    fakes_.dialogs.folderAnswers.push_back(QStringLiteral("/chosen/folder"));
    Click(Find<QPushButton>(QStringLiteral("CmdFrame04")));
    ASSERT_EQ(fakes_.dialogs.folderCalls.size(), 1u);
    EXPECT_EQ(fakes_.dialogs.folderCalls[0].title, QStringLiteral("保存先を選択してください。"));
    EXPECT_EQ(Box("TxtSavePath")->text(), QStringLiteral("/chosen/folder"));
}

// The file box takes the keyboard when its page shows; the folder picker
// starts in the page's folder, where a fixed copy most likely goes.
TEST_F(RiskCheckTest, FocusAndFolderPickerStartWhereTheUserWorks) {
    // Pressed with the mouse, as a user does: the button takes the focus.
    auto press = [&](int i) {
        // Moving focus to the button first means the checks below show the form putting focus back
        // in the file box.
        Cmd(i)->setFocus();
        Click(Cmd(i));
    };
    press(1);
    EXPECT_EQ(form_.focusWidget(), Box("TxtFileName"));
    press(1);  // no file name: told so, and back in the box
    EXPECT_EQ(form_.focusWidget(), Box("TxtFileName"));
    Box("TxtFileName")->setText(dir_.filePath(QStringLiteral("missing.html")));
    press(1);  // can't be read: the name is there to correct
    EXPECT_EQ(form_.CurrentPage(), 1);
    EXPECT_EQ(form_.focusWidget(), Box("TxtFileName"));
    Box("TxtFileName")->setText(source_);
    press(1);
    ASSERT_EQ(form_.CurrentPage(), 3);
    press(0);  // from the result page back to page 1
    EXPECT_EQ(form_.focusWidget(), Box("TxtFileName"));
    Next();
    Next();
    Click(Find<QPushButton>(QStringLiteral("CmdFrame04")));
    ASSERT_EQ(fakes_.dialogs.folderCalls.size(), 1u);
    // With no folder typed, the picker starts in the folder of the file being fixed.
    EXPECT_EQ(fakes_.dialogs.folderCalls[0].startFolder, QFileInfo(source_).absolutePath());
}

// A file that holds NUL bytes is no page: the user is warned before its scan
// is listed, and No leads back to the file box.
TEST_F(RiskCheckTest, BinaryFileIsWarnedAbout) {
    const QString binary =
        Write(QStringLiteral("image.html"), QByteArray("GIF89a\0\0\x01\0me@example.jp\0\0", 24));
    // No to the warning leaves the wizard on page 1.
    fakes_.messages.answers = {MsgAnswer::No};
    ScanTo(binary);
    EXPECT_EQ(form_.CurrentPage(), 1);
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("image.html")))
        << LastMessage().toStdString();
    EXPECT_EQ(fakes_.messages.boxes.back().icon, MsgIcon::Warning);
    fakes_.messages.answers = {MsgAnswer::Yes};
    Next();
    EXPECT_EQ(form_.CurrentPage(), 3);
    // The one item is the address found among the binary bytes.
    EXPECT_EQ(List().count(), 1);
    // A page is scanned without a question.
    const std::size_t asked = fakes_.messages.boxes.size();
    Back();
    Box("TxtFileName")->setText(source_);
    Next();
    EXPECT_EQ(fakes_.messages.boxes.size(), asked);
}

// Cancel and the close box work while the scan or the fix runs: they ask the
// page's question, the work stops, nothing is written, and the window closes.
TEST_F(RiskCheckTest, CancelStopsTheFixAndWritesNothing) {
    QSemaphore gate;
    // The hook runs when a scan or fix starts. Each start takes one permit from the gate and
    // blocks until a permit is available.
    form_.SetWorkStartHook([&] { gate.acquire(); });
    // One permit in advance lets the scan pass. The fix that follows then waits at the gate.
    gate.release();  // the scan runs at once
    ScanTo();
    ToSummary(dir_.path(), QStringLiteral("out.html"));
    ASSERT_EQ(form_.CurrentPage(), 6);
    // A plain click() is used here because Click would wait while the form is Busy, and the fix is
    // stuck at the gate.
    Cmd(1)->click();  // the fix starts and waits at the gate
    ASSERT_TRUE(form_.Busy());
    // Cancel stays enabled while work runs.
    EXPECT_TRUE(Cmd(2)->isEnabled());
    fakes_.messages.answers = {MsgAnswer::No, MsgAnswer::Yes};
    Cmd(2)->click();  // No: the work goes on
    EXPECT_EQ(LastMessage(), kAbortFix);
    EXPECT_TRUE(form_.isVisible());
    Cmd(2)->click();  // Yes
    // The permit is released only after Yes, so the work can resume and see that it has been
    // stopped before it writes anything.
    gate.release();
    while (form_.Busy()) test::ProcessEventsFor(5);
    test::ProcessEventsFor(1);
    EXPECT_FALSE(form_.isVisible());
    // A stopped fix leaves no output file behind.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("out.html"))));
}

TEST_F(RiskCheckTest, CloseBoxStopsTheScan) {
    QSemaphore gate;
    form_.SetWorkStartHook([&] { gate.acquire(); });
    Next();
    Box("TxtFileName")->setText(source_);
    // The scan blocks at the gate because no permit was given in advance.
    Cmd(1)->click();  // the scan starts and waits at the gate
    ASSERT_TRUE(form_.Busy());
    fakes_.messages.answers = {MsgAnswer::No, MsgAnswer::Yes};
    form_.close();
    EXPECT_EQ(LastMessage(), kAbortScan);
    EXPECT_TRUE(form_.isVisible());
    form_.close();
    gate.release();
    while (form_.Busy()) test::ProcessEventsFor(5);
    test::ProcessEventsFor(1);
    EXPECT_FALSE(form_.isVisible());
    // A stopped scan lists nothing.
    EXPECT_EQ(List().count(), 0);
}

// The delete method on an English page: the English notice, where the item
// stood, and every tag still a tag.
TEST_F(RiskCheckTest, DeleteKeepsTagsAndFollowsThePageLanguage) {
    const QString page =
        Write(QStringLiteral("en.html"),
              "<html lang=\"en\"><p><a href=\"mailto:bold@example.jp\">bold@example.jp</a>"
              "<span title=\"tip@example.jp\">tip</span></p><i x@example.jp></i></html>\n");
    ScanTo(page);
    Next();
    Box("TxtSavePath")->setText(dir_.path());
    Box("TxtSaveName")->setText(QStringLiteral("out.html"));
    Next();
    // Option 2 is the delete method.
    Find<QRadioButton>(QStringLiteral("OptFrame05(2)"))->setChecked(true);
    Next();
    Next();
    ASSERT_EQ(form_.CurrentPage(), 8);
    // The notice spells its spaces and angle brackets as character references.
    const QByteArray notice = QByteArray(
        "&lt;&#32;This&#32;information&#32;was&#32;removed&#32;to&#32;protect&#32;it.&#32;&gt;");
    // The address inside the bare <i> tag is left as it was, and every tag keeps its shape.
    const QByteArray expected = "<html lang=\"en\"><p><a href=\"mailto:" + notice + "\">" + notice +
                                "</a><span title=\"" + notice +
                                "\">tip</span></p><i x@example.jp></i></html>";
    // Only a prefix of the output is compared, because the expected text leaves out the page's
    // final newline.
    EXPECT_EQ(Read(dir_.filePath(QStringLiteral("out.html"))).left(expected.size()).toStdString(),
              expected.toStdString());
    // What no notice could replace is named on the completion page.
    const QString check = Find<QLabel>(QStringLiteral("LblHarvest"))->text();
    // The format is filled with the count 1 and then with the item that stayed in place.
    EXPECT_TRUE(check.contains(LoadText(747).arg(1).arg(QStringLiteral("x@example.jp"))))
        << check.toStdString();
}

// After the JavaScript method (or deleting), what character references still
// show is where no script can write: advising that method again is no help.
TEST(RiskCheckSummaryTest, CompletionNeverRecommendsTheMethodJustUsed) {
    const QString recommend = LoadText(1076);
    // With method 0 the text includes the recommendation. With methods 1 and 2 it leaves it out
    // and includes the other text instead.
    EXPECT_TRUE(HarvestCheckText(2, {0, 1, 1}, 0).contains(recommend));
    for (int method : {1, 2}) {
        const QString text = HarvestCheckText(2, {0, 1, 1}, method);
        EXPECT_FALSE(text.contains(recommend)) << method;
        EXPECT_TRUE(text.contains(LoadText(743))) << method;
    }
}

TEST(RiskCheckSummaryTest, DestinationGetsOneSeparator) {
    RiskCheckChoices choices;
    choices.saveName = QStringLiteral("b.html");
    for (const auto& [folder, expected] :
         {std::pair{"/x", "/x/b.html"}, std::pair{"/x/", "/x/b.html"},
          std::pair{"C:\\x\\", "C:\\x\\b.html"}}) {
        choices.savePath = QString::fromLatin1(folder);
        EXPECT_EQ(RiskCheckDestination(choices), QString::fromLatin1(expected));
    }
    choices.method = 2;
    choices.fileName = QStringLiteral("a.html");
    choices.checkedItems = 4;
    // This summary joins its lines with CRLF, while the summary box the form shows reads back with
    // \n.
    EXPECT_EQ(RiskCheckSummary(choices),
              QStringLiteral("修正元ファイル名：a.html\r\n修正を行う項目数： 4\r\n"
                             "保存先：C:\\x\\b.html\r\n修正方法：選択された非安全要素を削除"));
}

TEST(RiskCheckStartTest, OpensWithoutBlockingWithTheFileFilledIn) {
    test::InstalledFakes fakes;
    // The QPointer turns null once the window is deleted, which the last check relies on.
    QPointer<FrmRiskCheck> window = OpenRiskCheckerOn(QStringLiteral("/some/page.html"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // The window is not modal, so opening it does not block the caller.
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("TxtFileName"))->text(),
              QStringLiteral("/some/page.html"));
    // Yes answers the close question that page 0 asks.
    fakes.messages.answers = {MsgAnswer::Yes};
    window->close();
    test::ProcessEventsFor(1);
    // Deferred deletions are delivered explicitly here, so the window is gone before the pointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);  // deleted on close
}

}  // namespace
}  // namespace glyphveil
