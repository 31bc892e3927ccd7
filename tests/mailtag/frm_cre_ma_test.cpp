// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "controls/form_setup.h"
#include "controls/preview_page.h"
#include "controls/text_box.h"
#include "engine/random_source.h"
#include "engine/tessaron_core.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "frame/paths.h"
#include "mailtag/frm_cre_ma.h"
#include "mailtag/open_tag_wizard.h"
#include "tests/support/fake_services.h"
#include "tests/support/scoped_settings_file.h"

namespace glyphveil {
namespace {

// The wizard's random source and the one in Expected share this seed, so both engines produce the
// same output and results can be compared exactly.
constexpr std::uint64_t kSeed = 20240607;
const QString kTitle = QStringLiteral("メール送信タグの作成");
const QString kAddress = QStringLiteral("info@example.jp");

class TagWizardTest : public ::testing::Test {
public:  // the table rows of the page-rule test reach the helpers too
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        wasJapanese_ = UseJapanese();
        SetUseJapanese(true);  // the checks below read the Japanese texts
    }
    void TearDown() override {
        wizard_.reset();
        SetUseJapanese(wasJapanese_);
    }

    QString IniPath() const { return folder_.filePath(QStringLiteral("glyphveil.ini")); }
    QString Stored() const {
        return Settings().ReadINI(QStringLiteral("Setting.Main"), QStringLiteral("EncodeType"),
                                  QStringLiteral("<none>"));
    }

    // Replaces any earlier wizard: assigning to the unique_ptr destroys the old one. The default
    // folder ends in '/', and every request for a random source gets a fresh one seeded with
    // kSeed.
    FrmCreMA& Open() {
        FrmCreMA::Setup setup;
        setup.defaultFolder = folder_.path() + u'/';
        setup.randomSource = [] { return std::make_shared<RandomSource>(kSeed); };
        wizard_ = std::make_unique<FrmCreMA>(setup);
        wizard_->show();
        return *wizard_;
    }

    template <typename T>
    T* Find(const QString& name) const {
        T* found = wizard_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << "no " << name.toStdString();
        return found;
    }
    // From the tests below: Cmd(0) is Back, Cmd(1) is Next or Finish, and Cmd(2) is Cancel.
    QPushButton* Cmd(int i) const { return Find<QPushButton>(ArrayName(QStringLiteral("Cmd"), i)); }
    QRadioButton* Opt01(int i) const {
        return Find<QRadioButton>(ArrayName(QStringLiteral("Opt01"), i));
    }
    QRadioButton* Opt03(int i) const {
        return Find<QRadioButton>(ArrayName(QStringLiteral("Opt03"), i));
    }
    QLineEdit* Txt(int i) const { return Find<QLineEdit>(ArrayName(QStringLiteral("Txt"), i)); }
    QLineEdit* Txt02() const { return Find<QLineEdit>(QStringLiteral("Txt02")); }
    QComboBox* Combo() const { return Find<QComboBox>(QStringLiteral("Combo")); }
    QPlainTextEdit* Txt04() const { return Find<QPlainTextEdit>(QStringLiteral("Txt04")); }
    QPlainTextEdit* Txt07() const { return Find<QPlainTextEdit>(QStringLiteral("Txt07")); }
    QLabel* Lbl(int i) const { return Find<QLabel>(ArrayName(QStringLiteral("Lbl"), i)); }
    QWidget* Page(int i) const { return Find<QWidget>(ArrayName(QStringLiteral("PicFrame"), i)); }

    // The one page shown; -1 when not exactly one is.
    int ShownPage() const {
        int shown = -1;
        for (int i = 0; i < kWizardPageCount; ++i) {
            if (!Page(i)->isVisible()) continue;
            if (shown >= 0) return -1;
            shown = i;
        }
        EXPECT_EQ(shown, wizard_->PageIndex());
        return shown;
    }
    void Next() { QTest::mouseClick(Cmd(1), Qt::LeftButton); }
    void Back() { QTest::mouseClick(Cmd(0), Qt::LeftButton); }

    // Walks from the welcome page with valid inputs to page.
    void GoTo(int page, LinkStyle style = LinkStyle::Address) {
        while (wizard_->PageIndex() < page) {
            switch (wizard_->PageIndex()) {
                case kAddressPage:
                    Txt02()->setText(kAddress);
                    break;
                case kStylePage:
                    Opt03(static_cast<int>(style))->setChecked(true);
                    break;
                case kLinkTextPage:
                    Txt04()->setPlainText(QStringLiteral("Write <b>us</b>"));
                    break;
                default:
                    break;
            }
            const int before = wizard_->PageIndex();
            Next();
            ASSERT_NE(wizard_->PageIndex(), before) << "stuck on page " << before;
        }
        ASSERT_EQ(ShownPage(), page);
    }

    // What the wizard must make: the engine called directly, as the
    // wizard's options say, with the same seed.
    static QString Expected(int encodeType, LinkStyle style, const QString& address,
                            const QString& text) {
        TessaronCore core(std::make_shared<RandomSource>(kSeed));
        core.SetEncodeType(encodeType);
        core.SetConvertINQuotes(true);
        core.SetNotConvertHTMLTag(true);
        core.SetInsertBRTag(true);
        auto convert = [&core](const QString& s) {
            const std::u16string in = s.toStdU16String();
            return QString::fromStdU16String(core.ConvertStrings(in, u""));
        };
        const QString opening =
            QStringLiteral("<a href=\"mailto:") + address + QStringLiteral("\">");
        if (style == LinkStyle::Address) return convert(opening + address + QStringLiteral("</a>"));
        // SetNotConvertHTMLTag(false) below changes the core for the text only, which is why the
        // opening tag is converted first.
        if (style == LinkStyle::TextWithoutTags && encodeType <= 2) {
            const QString first = convert(opening);
            core.SetNotConvertHTMLTag(false);
            return first + convert(text) + QStringLiteral("</a>");
        }
        // In a script type a text without tags is written with its markup
        // characters as references, so the block shows them as characters.
        if (style == LinkStyle::TextWithoutTags)
            return convert(opening +
                           QString(text).toHtmlEscaped().replace(QStringLiteral("&quot;"),
                                                                 QStringLiteral("\"")) +
                           QStringLiteral("</a>"));
        return convert(opening + text + QStringLiteral("</a>"));
    }

    test::InstalledFakes fakes_;
    QTemporaryDir folder_;
    ScopedSettingsFile settings_{folder_.path()};
    std::unique_ptr<FrmCreMA> wizard_;

private:
    bool wasJapanese_ = false;
};

// The cases run in order over one settings file, so "no key" must come first. After that each
// written value stays until the next case overwrites it. Out-of-range "5" and non-numeric "x" both
// fall back to index 2, as does a missing key.
TEST_F(TagWizardTest, OpensOnTheWelcomePageWithTheStoredOutputType) {
    struct Case {
        const char* stored;  // nullptr: no key
        int index;
    };
    const Case cases[] = {{nullptr, 2}, {"4", 4}, {"0", 0}, {"5", 2}, {"x", 2}};
    for (const Case& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(Settings().WriteINI(QStringLiteral("Setting.Main"),
                                            QStringLiteral("EncodeType"),
                                            QString::fromLatin1(c.stored)));
        }
        Open();
        EXPECT_EQ(Combo()->currentIndex(), c.index) << (c.stored ? c.stored : "none");
        // The description label under the combo must never be empty, whatever index the stored
        // value selects.
        EXPECT_FALSE(Lbl(21)->text().isEmpty());
    }
    EXPECT_EQ(wizard_->windowTitle(), kTitle);
    EXPECT_EQ(ShownPage(), kWelcomePage);
    EXPECT_EQ(Cmd(0)->text(), QStringLiteral("< 戻る(&B)"));
    EXPECT_EQ(Cmd(1)->text(), QStringLiteral("次へ(&N) >"));
    EXPECT_EQ(Cmd(2)->text(), QStringLiteral("キャンセル(&C)"));
    EXPECT_FALSE(Cmd(0)->isEnabled());
    EXPECT_TRUE(Cmd(1)->isDefault());
    EXPECT_TRUE(Opt01(0)->isChecked());
    EXPECT_TRUE(Opt03(0)->isChecked());
    EXPECT_FALSE(Find<QLabel>(QStringLiteral("Img03"))->pixmap().isNull());
    // Types 0 to 4, then reveal on gesture (type 6) as the last entry.
    EXPECT_EQ(Combo()->count(), 6);
    Combo()->setCurrentIndex(3);
    EXPECT_EQ(Lbl(21)->text(),
              QStringLiteral("JavaScriptを使用するコードに変換します。\n"
                             "そのため、古いブラウザでは表示できない可能性があります。"));
    Combo()->setCurrentIndex(5);
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("操作したときに表示"));
    EXPECT_TRUE(
        Lbl(21)->text().startsWith(QStringLiteral("閲覧者がリンクにポインターを合わせるか")));
}

// Each page's Next and Back: the box shown (if any), the answer given, the
// page that follows and the field that has the focus.
TEST_F(TagWizardTest, NextAndBackFollowEachPagesRules) {
    // Each case opens a fresh wizard and walks to its page. It then prepares the fields, queues
    // one answer and presses Next. Finally it checks the message box (if any), the page reached
    // and the objectName of the focused widget.
    struct Case {
        const char* what;
        int page;
        std::function<void(TagWizardTest&)> prepare;
        const char* message;  // nullptr: no box
        MsgAnswer answer;
        int pageAfter;
        const char* focus;  // objectName of the focused field afterwards
    };
    const Case cases[] = {
        {"save without folder", kOutputPage,
         [](TagWizardTest& t) {
             t.Opt01(1)->click();
             t.Txt(1)->setText("tag.html");
         },
         "保存先が入力されていません", MsgAnswer::Ok, kOutputPage, "Txt(0)"},
        {"save without name", kOutputPage,
         [](TagWizardTest& t) {
             t.Opt01(1)->click();
             t.Txt(0)->setText("/tmp");
         },
         "ファイル名が入力されていません", MsgAnswer::Ok, kOutputPage, "Txt(1)"},
        {"show: the frame's texts don't count", kOutputPage,
         [](TagWizardTest& t) {
             t.Opt01(1)->click();
             t.Opt01(0)->click();
         },
         nullptr, MsgAnswer::Ok, kAddressPage, "Txt02"},
        {"no address", kAddressPage, [](TagWizardTest&) {},
         "送信先メールアドレスを入力してください。", MsgAnswer::Ok, kAddressPage, "Txt02"},
        {"no address found, No", kAddressPage,
         [](TagWizardTest& t) { t.Txt02()->setText("info.example.jp"); },
         "入力された文字列はメールアドレスでない可能性があります。\r\n続行しますか？",
         MsgAnswer::No, kAddressPage, "Txt02"},
        {"no address found, Yes", kAddressPage,
         [](TagWizardTest& t) { t.Txt02()->setText("info.example.jp"); },
         "入力された文字列はメールアドレスでない可能性があります。\r\n続行しますか？",
         MsgAnswer::Yes, kEncodeTypePage, "Combo"},
        {"an address", kAddressPage, [](TagWizardTest& t) { t.Txt02()->setText("a@example.jp"); },
         nullptr, MsgAnswer::Ok, kEncodeTypePage, "Combo"},
        {"show the address: the text page is skipped", kStylePage,
         [](TagWizardTest& t) { t.Opt03(0)->click(); }, nullptr, MsgAnswer::Ok, kReadyPage,
         "Cmd(1)"},
        {"show a text", kStylePage, [](TagWizardTest& t) { t.Opt03(2)->click(); }, nullptr,
         MsgAnswer::Ok, kLinkTextPage, "Txt04"},
        {"no text", kLinkTextPage, [](TagWizardTest&) {}, "表示する文章が入力されていません。",
         MsgAnswer::Ok, kLinkTextPage, "Txt04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        // The link-text page is only reached with a text style, because the address style skips
        // it. GoTo then fills the text, so it is cleared again to test the empty case.
        GoTo(c.page, c.page == kLinkTextPage ? LinkStyle::TextWithTags : LinkStyle::Address);
        if (c.page == kLinkTextPage) Txt04()->clear();
        c.prepare(*this);
        fakes_.messages.boxes.clear();
        // Exactly one answer is queued, which is the reply to the single box this Next may raise.
        fakes_.messages.answers = {c.answer};
        Next();
        if (c.message) {
            ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
            const auto& box = fakes_.messages.boxes[0];
            EXPECT_EQ(box.text, QString::fromUtf8(c.message));
            EXPECT_EQ(box.title, kTitle);
            EXPECT_EQ(box.owner, wizard_.get());
            // A case answered with anything other than Ok is a Yes/No question box. Otherwise it
            // is an Ok warning.
            const bool question = c.answer != MsgAnswer::Ok;
            EXPECT_EQ(box.icon, question ? MsgIcon::Question : MsgIcon::Warning);
            EXPECT_EQ(box.buttons, question ? MsgButtons::YesNo : MsgButtons::Ok);
        } else {
            EXPECT_TRUE(fakes_.messages.boxes.empty());
        }
        EXPECT_EQ(ShownPage(), c.pageAfter);
        ASSERT_NE(wizard_->focusWidget(), nullptr);
        EXPECT_EQ(wizard_->focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }

    // Back retraces the way, skipping the text page again when it was skipped.
    for (LinkStyle style : {LinkStyle::Address, LinkStyle::TextWithoutTags}) {
        Open();
        GoTo(kReadyPage, style);
        fakes_.messages.boxes.clear();
        QList<int> way;
        while (Cmd(0)->isEnabled()) {
            Back();
            way.append(ShownPage());
        }
        // From the ready page, Back with the address style goes straight to the style page (4),
        // skipping the text page (5). The walk stops once Back is disabled on the welcome page
        // (0).
        const QList<int> expected =
            style == LinkStyle::Address ? QList<int>{4, 3, 2, 1, 0} : QList<int>{5, 4, 3, 2, 1, 0};
        EXPECT_EQ(way, expected);
        EXPECT_TRUE(fakes_.messages.boxes.empty()) << "Back checks nothing";
    }
}

TEST_F(TagWizardTest, SaveFrameFollowsTheOptionAndBrowseFillsTheFolder) {
    const QString www = folder_.filePath(QStringLiteral("www"));
    const QString typed = folder_.filePath(QStringLiteral("typed"));
    ASSERT_TRUE(QDir().mkpath(www));
    ASSERT_TRUE(QDir().mkpath(typed));
    Open();
    GoTo(kOutputPage);
    auto* frame = Find<QWidget>(QStringLiteral("Frame(0)"));
    // The save frame shows only while the save option Opt01(1) is chosen, and choosing Opt01(0)
    // hides it again without clearing the folder field.
    EXPECT_FALSE(frame->isVisible());
    Opt01(1)->click();
    EXPECT_TRUE(frame->isVisible());
    // The picker answers www first and then cancels twice. A cancel must leave the typed text
    // untouched.
    fakes_.dialogs.folderAnswers = {www, std::nullopt, std::nullopt};
    Find<QPushButton>(QStringLiteral("Cmd01"))->click();
    EXPECT_EQ(Txt(0)->text(), www);
    Txt(0)->setText(QStringLiteral("/no/such/folder"));
    Find<QPushButton>(QStringLiteral("Cmd01"))->click();  // cancelled: the text stays
    EXPECT_EQ(Txt(0)->text(), QStringLiteral("/no/such/folder"));
    Txt(0)->setText(typed);
    Find<QPushButton>(QStringLiteral("Cmd01"))->click();
    // The picker opens where the user works: the default folder at first,
    // then the folder last picked, and a typed folder that exists first of all.
    ASSERT_EQ(fakes_.dialogs.folderCalls.size(), 3u);
    EXPECT_EQ(fakes_.dialogs.folderCalls[0].title, QStringLiteral("保存先を選択してください。"));
    EXPECT_EQ(fakes_.dialogs.folderCalls[0].startFolder, folder_.path() + u'/');
    EXPECT_EQ(fakes_.dialogs.folderCalls[1].startFolder, www);
    EXPECT_EQ(fakes_.dialogs.folderCalls[2].startFolder, typed);
    EXPECT_EQ(fakes_.dialogs.folderCalls[0].owner, wizard_.get());
    Opt01(0)->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Txt(0)->text(), typed);
}

TEST_F(TagWizardTest, ThePickerNeverStartsInTheProgramsFolder) {
    // No default folder is given here, and the picker must still start in a real folder other than
    // the program's own folder.
    wizard_ = std::make_unique<FrmCreMA>(FrmCreMA::Setup{});
    wizard_->show();
    GoTo(kOutputPage);
    Opt01(1)->click();
    Find<QPushButton>(QStringLiteral("Cmd01"))->click();
    ASSERT_EQ(fakes_.dialogs.folderCalls.size(), 1u);
    const QString start = fakes_.dialogs.folderCalls[0].startFolder;
    EXPECT_NE(QDir(start), QDir(AppFolder()));
    EXPECT_TRUE(QFileInfo(start).isDir()) << start.toStdString();
}

// A tag around a long text is made off the window's thread: the creating
// page stays up, without buttons, until the tag is there.
TEST_F(TagWizardTest, ATagAroundALongTextIsMadeByAWorker) {
    QString text;
    while (text.size() < 40 * 1024) text += QStringLiteral("Write <b>us</b>, line\r\n");
    Open();
    GoTo(kLinkTextPage, LinkStyle::TextWithTags);
    Txt04()->setPlainText(text);
    Next();
    ASSERT_EQ(ShownPage(), kReadyPage);
    Next();
    EXPECT_EQ(ShownPage(), kCreatingPage);
    // While the worker runs, Back, Next and Cancel are all disabled. qWaitFor then polls for up to
    // 60 seconds for the result page.
    EXPECT_FALSE(Cmd(0)->isEnabled() || Cmd(1)->isEnabled() || Cmd(2)->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([this] { return ShownPage() == kResultPage; }, 60000));
    EXPECT_EQ(BoxText(Txt07()),
              Expected(Combo()->currentIndex(), LinkStyle::TextWithTags, kAddress, text));
    EXPECT_TRUE(Cmd(1)->isEnabled());
}

// One full run per output type (and the three link styles): the result is
// exactly what the engine makes of the tag with the wizard's options.
TEST_F(TagWizardTest, FullRunGivesTheEnginesTagForEveryOutputType) {
    const QString text = QStringLiteral("Write <b>us</b> & \"ask\"\r\nline 2");
    for (int type = 0; type <= 4; ++type) {
        for (LinkStyle style :
             {LinkStyle::Address, LinkStyle::TextWithoutTags, LinkStyle::TextWithTags}) {
            SCOPED_TRACE(testing::Message()
                         << "type " << type << " style " << static_cast<int>(style));
            Open();
            GoTo(kEncodeTypePage);
            Combo()->setCurrentIndex(type);
            Next();
            Opt03(static_cast<int>(style))->click();
            Next();
            // The address style skips the link-text page, so the text is entered only for the two
            // text styles.
            if (style != LinkStyle::Address) {
                Txt04()->setPlainText(text);
                Next();
            }
            ASSERT_EQ(ShownPage(), kReadyPage);
            Next();
            ASSERT_EQ(ShownPage(), kResultPage);
            EXPECT_EQ(BoxText(Txt07()), Expected(type, style, kAddress, text));
            EXPECT_EQ(
                Lbl(17)->text(),
                QStringLiteral("以下のタグをHTMLファイル内の使用したい部分に貼り付けてください。"));
            EXPECT_EQ(Cmd(1)->text(), QStringLiteral("完了(&E)"));
            EXPECT_TRUE(Cmd(1)->isEnabled());
            EXPECT_FALSE(Cmd(0)->isEnabled());
            EXPECT_FALSE(Cmd(2)->isEnabled());
            EXPECT_TRUE(fakes_.messages.boxes.empty());
        }
    }
    // The plain text with the first type: the closing tag as it stands, the
    // text's brackets as characters, its line break as a br tag.
    const QString plain = Expected(0, LinkStyle::TextWithoutTags, kAddress, text);
    EXPECT_TRUE(plain.endsWith(QStringLiteral("</a>")));
    EXPECT_TRUE(plain.contains(QStringLiteral("&#60;")));
    EXPECT_TRUE(plain.contains(QStringLiteral("<br")));
}

// Cancel before any tag exists asks whether to abandon. No keeps the wizard open, and Esc raises
// the same question again. After Yes nothing is stored, so the settings file is never created.
TEST_F(TagWizardTest, ClosingBeforeTheTagAsksToAbandonAndStoresNothing) {
    Open();
    GoTo(kAddressPage);
    // Index 0 is chosen here to show that an abandoned run stores no output type at all.
    Combo()->setCurrentIndex(0);
    fakes_.messages.answers = {MsgAnswer::No};
    Cmd(2)->click();
    EXPECT_TRUE(wizard_->isVisible());
    ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
    EXPECT_EQ(fakes_.messages.boxes[0].text,
              QStringLiteral("メール送信タグの作成を中断しますか？"));
    EXPECT_EQ(fakes_.messages.boxes[0].icon, MsgIcon::Question);
    // Esc is cancel.
    fakes_.messages.answers = {MsgAnswer::Yes};
    QTest::keyClick(Txt02(), Qt::Key_Escape);
    EXPECT_FALSE(wizard_->isVisible());
    EXPECT_EQ(fakes_.messages.boxes.size(), 2u);
    EXPECT_FALSE(QFile::exists(IniPath()));
}

// Copy sends the box's current text to the clipboard and clears it exactly once. Esc is ignored
// while Cancel is disabled. Finishing after a copy asks nothing and stores the chosen type "1".
TEST_F(TagWizardTest, CopyPutsTheTagOnTheClipboardAndClosingThenAsksNothing) {
    Open();
    GoTo(kEncodeTypePage);
    Combo()->setCurrentIndex(1);
    GoTo(kResultPage);
    Txt07()->setPlainText(QStringLiteral("edited\r\ntag"));  // the user may edit it
    Find<QPushButton>(QStringLiteral("Cmd07(0)"))->click();
    EXPECT_EQ(fakes_.clipboard.text, QStringLiteral("edited\r\ntag"));
    EXPECT_EQ(fakes_.clipboard.clears, 1);
    EXPECT_EQ(Lbl(18)->text(), QStringLiteral("作成したタグはコピーされました。"));
    // Esc does nothing where cancel is disabled.
    QTest::keyClick(wizard_.get(), Qt::Key_Escape);
    EXPECT_TRUE(wizard_->isVisible());
    Next();  // finish
    EXPECT_FALSE(wizard_->isVisible());
    EXPECT_TRUE(fakes_.messages.boxes.empty());
    EXPECT_EQ(Stored(), QStringLiteral("1"));
}

// Finishing with a tag that was neither copied nor saved asks first. No keeps the wizard open and
// stores nothing, while Yes on close() closes it and stores "3". An emptied result box gets the
// abandon question instead.
TEST_F(TagWizardTest, ClosingAShownTagThatWasNotCopiedAsks) {
    Open();
    GoTo(kEncodeTypePage);
    Combo()->setCurrentIndex(3);
    GoTo(kResultPage);
    fakes_.messages.answers = {MsgAnswer::No, MsgAnswer::Yes};
    Next();
    EXPECT_TRUE(wizard_->isVisible());
    EXPECT_EQ(Stored(), QStringLiteral("<none>"));
    wizard_->close();  // the title bar's close box takes the same steps
    EXPECT_FALSE(wizard_->isVisible());
    ASSERT_EQ(fakes_.messages.boxes.size(), 2u);
    EXPECT_EQ(fakes_.messages.boxes[1].text,
              QStringLiteral("作成したメール送信タグをコピーしないで終了しますか？"));
    EXPECT_EQ(Stored(), QStringLiteral("3"));

    // An emptied result counts as no tag at all.
    Open();
    GoTo(kResultPage);
    Txt07()->clear();
    fakes_.messages.answers = {MsgAnswer::Yes};
    Next();
    EXPECT_EQ(fakes_.messages.boxes.back().text,
              QStringLiteral("メール送信タグの作成を中断しますか？"));
}

// Preview writes a page file and hands its path to the opener. The file holds PreviewPageText of
// the box text plus CRLF, and the status line stays empty. When both the opener and starting a
// program fail, the status line shows message 198.
TEST_F(TagWizardTest, PreviewShowsTheResultInThePreviewPage) {
    Open();
    GoTo(kResultPage);
    Txt07()->appendPlainText(QStringLiteral("<p>more</p>"));
    Find<QPushButton>(QStringLiteral("Cmd07(1)"))->click();
    ASSERT_EQ(fakes_.opener.opened.size(), 1u);
    QFile page(fakes_.opener.opened[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(page.readAll()), PreviewPageText(BoxText(Txt07())) + "\r\n");
    EXPECT_TRUE(Lbl(18)->text().isEmpty());

    // No browser took the page: the status line says so.
    fakes_.opener.succeed = false;
    fakes_.programs.startSucceeds = false;
    Find<QPushButton>(QStringLiteral("Cmd07(1)"))->click();
    EXPECT_EQ(Lbl(18)->text(), LoadText(198));
}

// The replace question comes up only for an existing file. A folder with or without a trailing
// slash saves to the same path, and "No" keeps the old bytes. A saved file is UTF-8 without a
// byte-order mark, with CRLF appended.
TEST_F(TagWizardTest, SavesTheTagAsUtf8AndAsksBeforeReplacingAFile) {
    const QString www = folder_.filePath(QStringLiteral("www"));
    ASSERT_TRUE(QDir().mkpath(www));
    const QString target = www + QStringLiteral("/mail.html");

    struct Case {
        const char* what;
        QString folder;
        bool existing;
        std::optional<MsgAnswer> replace;  // the answer to the replace question
        bool saved;
    };
    const Case cases[] = {
        {"new file", www, false, std::nullopt, true},
        {"folder ending in a slash", www + u'/', false, std::nullopt, true},
        {"existing file, keep it", www, true, MsgAnswer::No, false},
        {"existing file, replace it", www, true, MsgAnswer::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a known state: no file, or an "old page" file when the case needs
        // an existing one.
        QFile::remove(target);
        if (c.existing) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old page");
        }
        fakes_.messages.boxes.clear();
        Open();
        GoTo(kOutputPage);
        Opt01(1)->click();
        Txt(0)->setText(c.folder);
        Txt(1)->setText(QStringLiteral("mail.html"));
        if (c.replace) fakes_.messages.answers = {*c.replace};
        GoTo(kResultPage);
        EXPECT_EQ(fakes_.messages.boxes.size(), c.replace ? 1u : 0u);
        if (c.replace && !fakes_.messages.boxes.empty()) {
            EXPECT_EQ(fakes_.messages.boxes[0].text,
                      QStringLiteral("｢") + target +
                          QStringLiteral("｣は既に存在します。\r\n置き換えますか？"));
        }
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (c.saved) {
            EXPECT_EQ(bytes, (BoxText(Txt07()) + QStringLiteral("\r\n")).toUtf8());
            EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
            EXPECT_EQ(Lbl(17)->text(),
                      QStringLiteral("作成されたメール送信タグは｢") + target +
                          QStringLiteral("｣に保存されました。\n以下はそのファイルの内容です。"));
        } else {
            EXPECT_EQ(bytes, QByteArray("old page"));
            EXPECT_TRUE(Lbl(17)->text().contains(target));
        }
        // A saved tag needs no copy; one that was not saved does.
        fakes_.messages.boxes.clear();
        fakes_.messages.answers = {MsgAnswer::Yes};
        Next();
        EXPECT_FALSE(wizard_->isVisible());
        EXPECT_EQ(fakes_.messages.boxes.size(), c.saved ? 0u : 1u);
    }
}

// One case has a folder that does not exist, the other a file name that is an existing directory.
// Either way the label shows the failure line plus a reason, the tag still shows, and the
// directory survives.
TEST_F(TagWizardTest, AFailedSaveSaysWhyAndKeepsTheTag) {
    struct Case {
        const char* what;
        QString folder;
        QString name;
    };
    const QString blocker = folder_.filePath(QStringLiteral("a-folder"));
    ASSERT_TRUE(QDir().mkpath(blocker));
    const Case cases[] = {
        {"no such folder", folder_.filePath(QStringLiteral("missing")), QStringLiteral("t.html")},
        {"a folder in the way", folder_.path(), QStringLiteral("a-folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        GoTo(kOutputPage);
        Opt01(1)->click();
        Txt(0)->setText(c.folder);
        Txt(1)->setText(c.name);
        fakes_.messages.answers = {MsgAnswer::Yes};  // replace what is there
        GoTo(kResultPage);
        const QStringList lines = Lbl(17)->text().split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("作成したタグのセーブに失敗しました。"));
        EXPECT_FALSE(lines[1].isEmpty()) << "no reason given";
        // Index 2 is the combo's default when no type is stored, and the address style needs no
        // text.
        EXPECT_EQ(BoxText(Txt07()), Expected(2, LinkStyle::Address, kAddress, {}));
        EXPECT_TRUE(QFileInfo(blocker).isDir());
    }
}

// Return acts as Next on each page, and each new page focuses its first field. In the multi-line
// text box Return adds a line break instead, so Tab moves focus out before Return.
TEST_F(TagWizardTest, EnterIsNextAndEachPageFocusesItsFirstField) {
    Open();
    QTest::keyClick(wizard_.get(), Qt::Key_Return);
    EXPECT_EQ(ShownPage(), kOutputPage);
    QTest::keyClick(wizard_->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ShownPage(), kAddressPage);
    EXPECT_EQ(wizard_->focusWidget(), Txt02());
    QTest::keyClicks(Txt02(), QStringLiteral("a@example.jp"));
    QTest::keyClick(Txt02(), Qt::Key_Return);
    EXPECT_EQ(ShownPage(), kEncodeTypePage);
    EXPECT_EQ(wizard_->focusWidget(), Combo());
    QTest::keyClick(Combo(), Qt::Key_Down);
    QTest::keyClick(Combo(), Qt::Key_Return);
    EXPECT_EQ(ShownPage(), kStylePage);
    EXPECT_EQ(wizard_->focusWidget(), Opt03(0));
    Opt03(1)->click();
    QTest::keyClick(wizard_->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ShownPage(), kLinkTextPage);
    EXPECT_EQ(wizard_->focusWidget(), Txt04());
    QTest::keyClicks(Txt04(), QStringLiteral("hi"));
    QTest::keyClick(Txt04(), Qt::Key_Return);  // a new line in the text itself
    EXPECT_EQ(ShownPage(), kLinkTextPage);
    QTest::keyClick(Txt04(), Qt::Key_Tab);
    QTest::keyClick(wizard_->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ShownPage(), kReadyPage);
    QTest::keyClick(wizard_->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ShownPage(), kResultPage);
    EXPECT_EQ(wizard_->focusWidget(), Txt07());
    // The default index 2 plus the one Down key pressed on the type page gives 3.
    EXPECT_EQ(Combo()->currentIndex(), 3);
}

// A copy keeps counting after a failed preview has overwritten the status line, so finishing still
// asks nothing.
TEST_F(TagWizardTest, ACopyCountsEvenWhenAFailedPreviewTookTheStatusLine) {
    Open();
    GoTo(kResultPage);
    Find<QPushButton>(QStringLiteral("Cmd07(0)"))->click();
    fakes_.opener.succeed = false;
    fakes_.programs.startSucceeds = false;
    Find<QPushButton>(QStringLiteral("Cmd07(1)"))->click();
    EXPECT_EQ(Lbl(18)->text(), LoadText(198));
    Next();  // finish
    EXPECT_FALSE(wizard_->isVisible());
    EXPECT_TRUE(fakes_.messages.boxes.empty()) << fakes_.messages.boxes[0].text.toStdString();
}

// Typing and Backspace leave the read-only result unchanged, while keyboard selection stays
// possible so the tag can still be copied.
TEST_F(TagWizardTest, TheResultBoxShowsTheTagButCantBeChanged) {
    Open();
    GoTo(kResultPage);
    const QString tag = BoxText(Txt07());
    EXPECT_TRUE(Txt07()->isReadOnly());
    QTest::keyClicks(Txt07(), QStringLiteral("typed"));
    QTest::keyClick(Txt07(), Qt::Key_Backspace);
    EXPECT_EQ(BoxText(Txt07()), tag);
    // Selecting and copying the text stays possible.
    EXPECT_TRUE(Txt07()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

// After a failed save, Back and Cancel stay enabled. Back returns to the ready page with Next's
// text restored, and a later successful save disables both. Cancel after a failed save asks about
// leaving without copying.
TEST_F(TagWizardTest, AfterAFailedSaveBackAndCancelLeadOnward) {
    const QString missing = folder_.filePath(QStringLiteral("missing"));
    const QString www = folder_.filePath(QStringLiteral("www"));
    ASSERT_TRUE(QDir().mkpath(www));
    Open();
    GoTo(kOutputPage);
    Opt01(1)->click();
    Txt(0)->setText(missing);
    Txt(1)->setText(QStringLiteral("mail.html"));
    GoTo(kResultPage);
    ASSERT_TRUE(Lbl(17)->text().startsWith(QStringLiteral("作成したタグのセーブに失敗しました。")));
    EXPECT_TRUE(Cmd(0)->isEnabled());
    EXPECT_TRUE(Cmd(2)->isEnabled());

    // Back to another folder, and the tag is made and saved there.
    Back();
    EXPECT_EQ(ShownPage(), kReadyPage);
    EXPECT_EQ(Cmd(1)->text(), QStringLiteral("次へ(&N) >"));
    while (wizard_->PageIndex() > kOutputPage) Back();
    Txt(0)->setText(www);
    GoTo(kResultPage);
    EXPECT_TRUE(QFile::exists(www + QStringLiteral("/mail.html")));
    EXPECT_FALSE(Cmd(0)->isEnabled());
    EXPECT_FALSE(Cmd(2)->isEnabled());

    // Cancel after a failed save: the tag was neither saved nor copied.
    Open();
    GoTo(kOutputPage);
    Opt01(1)->click();
    Txt(0)->setText(missing);
    Txt(1)->setText(QStringLiteral("mail.html"));
    GoTo(kResultPage);
    fakes_.messages.boxes.clear();
    fakes_.messages.answers = {MsgAnswer::Yes};
    Cmd(2)->click();
    EXPECT_FALSE(wizard_->isVisible());
    ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
    EXPECT_EQ(fakes_.messages.boxes[0].text,
              QStringLiteral("作成したメール送信タグをコピーしないで終了しますか？"));
}

// The modal run blocks inside OpenTagWizard, so a zero-delay timer does the checks from within its
// event loop. It confirms the owner is the parent, answers Yes and clicks Cancel. The guard hides
// any modal window after 5 seconds so the test cannot hang.
TEST(OpenTagWizardTest, ModalOverItsOwnerOrOnItsOwn) {
    test::InstalledFakes fakes;
    ScopedSettingsFile settings;

    QWidget owner;
    owner.show();
    bool sawModal = false;
    QTimer::singleShot(0, [&] {
        auto* wizard = qobject_cast<FrmCreMA*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        sawModal = true;
        EXPECT_EQ(wizard->parentWidget(), &owner);
        fakes.messages.answers = {MsgAnswer::Yes};
        wizard->findChild<QPushButton*>(QStringLiteral("Cmd(2)"))->click();
    });
    QTimer guard;  // never hang on a wizard left open by a failed step
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activeModalWidget()) open->hide();
    });
    guard.start(5000);
    OpenTagWizard(&owner, true);
    EXPECT_TRUE(sawModal);
    // After the modal run returns, no wizard child may be left under the owner.
    EXPECT_TRUE(owner.findChildren<FrmCreMA*>().isEmpty()) << "the wizard outlived its run";

    // Without an owner the wizard opens modeless and OpenTagWizard returns at once, so the wizard
    // is found among the visible top-level windows.
    OpenTagWizard(nullptr, false);
    QPointer<FrmCreMA> modeless;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* wizard = qobject_cast<FrmCreMA*>(top); wizard && wizard->isVisible())
            modeless = wizard;
    ASSERT_TRUE(modeless);
    EXPECT_FALSE(modeless->isModal());
    fakes.messages.answers = {MsgAnswer::Yes};
    modeless->close();
    // Flushing the deferred deletes lets the QPointer become null once the closed wizard is
    // deleted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(modeless) << "a closed modeless wizard stays in memory";
}

}  // namespace
}  // namespace glyphveil
