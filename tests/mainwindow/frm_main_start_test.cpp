// SPDX-License-Identifier: MIT
// How the main window opens and what it keeps between openings.
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

#include "controls/form_setup.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "main_window_fixture.h"
#include "frame/help_file.h"

namespace glyphveil::test {
namespace {

using FrmMainStartTest = MainWindowTest;

// The assertion guards the defaults below: a settings file left in the fixture's temporary folder
// would make them stored values rather than first-start values. Captions are Japanese because the
// fixture's SetUp switches the language before every test. A missing maximize hint alongside a
// present minimize hint goes with the fixed size checked in
// WindowIsNoSmallerThanTheDesignAndFixed.
TEST_F(FrmMainStartTest, FirstStartWithoutSettingsFile) {
    ASSERT_FALSE(QFile::exists(Settings().INIFilename));
    Open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Glyphveil"));
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Check(3) is the only box ticked on a first start, and it is written back as
    // ConvertTwoByteWord. The streamed index names the failing box.
    for (int i : {0, 1, 2, 4}) EXPECT_FALSE(Check(i)->isChecked()) << i;
    EXPECT_TRUE(Check(3)->isChecked());
    // Check(1) follows Check(0): it stays disabled while Check(0) is clear.
    // QuotedTextChoiceOpensTickedButDisabledWithoutTagChoice shows the same rule with stored
    // values.
    EXPECT_FALSE(Check(1)->isEnabled());
    // Output type index 2 is the first-start default. BadStoredValuesFallBackToTheDefaults expects
    // the same index whenever EncodeType cannot be used.
    EXPECT_EQ(Combo()->currentIndex(), 2);
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("混合コード"));
    EXPECT_EQ(CboCode()->currentIndex(), 0);
    // At index 2 the no-script button is off. StoredOutputTypeDecidesTheNoScriptButton shows that
    // only types 3 and 4 turn it on.
    EXPECT_FALSE(CmdNoScript()->isEnabled());
    EXPECT_TRUE(Frame()->isHidden());
    EXPECT_TRUE(Item(QStringLiteral("MHtmlSub(3)"))->isChecked());
    EXPECT_TRUE(BoxText(Text1()).isEmpty());
    EXPECT_TRUE(BoxText(Text2()).isEmpty());
    // Text2 only receives results, so the user cannot type into it.
    EXPECT_TRUE(Text2()->isReadOnly());
    // The status line opens holding a single space, which matches the lbl(3) entry in kCaptions.
    EXPECT_EQ(Status()->text(), QStringLiteral(" "));

    // Each entry pairs an object name with its expected enabled state. The name is streamed on
    // failure, so one loop can report each control separately.
    struct Enabled {
        const char* name;
        bool enabled;
    };
    // Buttons and items: what a new window allows. Items leading to windows
    // that aren't linked in yet are disabled, as is help without its document.
    for (const Enabled& e :
         {Enabled{"Cmd(0)", false}, {"Cmd(1)", true}, {"Cmd(2)", false}, {"Cmd(3)", false}}) {
        // Cmd(1) is the only button enabled in a new window. Cmd(0) and Cmd(3), whose captions are
        // Start Conversion and Preview, are disabled while both boxes are empty.
        EXPECT_EQ(Find<QWidget>(QString::fromLatin1(e.name))->isEnabled(), e.enabled) << e.name;
    }
    for (const Enabled& e : {Enabled{"CFile(0)", false},
                             {"CFile(2)", true},
                             {"CFile(3)", false},
                             {"CFile(5)", false},
                             {"CFile(6)", false},
                             {"CFile(7)", false},
                             {"CFile(10)", true},
                             {"CEdit(0)", false},
                             {"CEdit(1)", true},
                             {"CEdit(2)", false},
                             {"CEdit(4)", false},
                             {"MHtmlSub(0)", true},
                             {"MHtmlSub(1)", true},
                             {"MHtmlSub(3)", true},
                             {"MConfigSub(0)", false},
                             {"CHelp(0)", false},
                             {"CHelp(3)", false}}) {
        // Item goes through Find, which records a failure naming the object if the window has no
        // action with that name.
        EXPECT_EQ(Item(QString::fromLatin1(e.name))->isEnabled(), e.enabled) << e.name;
    }
}

// The captions are char16_t literals read with QString::fromUtf16, so the Japanese text does not
// depend on the source file's encoding.
struct CaptionCase {
    const char* name;
    const char16_t* japanese;
    const char16_t* english;
};

// The ampersand marks the mnemonic letter in each caption. In the Japanese captions that letter is
// repeated in parentheses at the end, while the English captions mark a letter of the word itself.
const CaptionCase kCaptions[] = {
    {"lbl(0)", u"元の文字列(&O)", u"&Original text"},
    {"lbl(1)", u"変換後の文字列(&A)", u"Converted te&xt"},
    {"lbl(2)", u"出力形式(&U)", u"O&utput type"},
    {"lbl(3)", u" ", u" "},
    {"lbl(4)", u"数字エンティティ使用形式(&Y)", u"Numeric entit&y form"},
    {"Check(1)", u"\"\"で囲まれている文字は変換(&Q)", u"Convert text in &quotes inside tags"},
    {"Check(4)", u"リアルタイム変換を行う(&T)", u"&Real-time conversion"},
    {"Cmd(0)", u"変換を開始(&S)", u"&Start Conversion"},
    {"Cmd(3)", u"プレビュー(&P)...", u"&Preview..."},
    {"CmdNoScript", u"JavaScriptが使用できない環境での表示(&J)", u"Text shown without &JavaScript"},
    {"NoScriptFrame", u"JavaScriptが使用できない環境での表示", u"Text shown without JavaScript"},
    {"MFile", u"ファイル(&F)", u"&File"},
    {"CFile(0)", u"実行する作業の選択(&N)...", u"Choice of &work to carry out"},
    {"CFile(2)", u"ファイルを開く(&O)...", u"&Open File..."},
    {"CFile(3)", u"変換後の文字列を保存(&S)...", u"&Save..."},
    {"CFile(5)", u"メール送信タグの作成ウィザード(&M)...", u"Send-&Mail Tag Wizard..."},
    {"CFile(6)", u"HTMLリスクチェッカー(&H)...", u"&HTML Risk Checker..."},
    {"CFile(7)", u"ページ全体の符号化(&P)...", u"&Encode Whole Page..."},
    {"CFile(10)", u"終了(&Q)", u"&Quit"},
    {"MEdit", u"編集(&E)", u"&Edit"},
    {"CEdit(0)", u"変換を開始する(&S)", u"&Start Conversion"},
    {"CEdit(2)", u"変換後の文字列をコピー(&C)", u"&Copy Converted Text"},
    {"CEdit(4)", u"プレビュー(&R)...", u"P&review..."},
    {"MHtml", u"HTMLタグ生成(&L)", u"&Make HTML Tag"},
    {"MHtmlSub(0)", u"簡易メール送信タグ(&M)...", u"&Send-Mail Tag..."},
    {"MHtmlSub(1)", u"詳細な指定を行ったメール送信タグ(&A)...", u"Send-Mail Tag with &Details..."},
    {"MHtmlSub(3)", u"変換まで自動的に行う(&C)", u"&Convert Automatically"},
    {"MConfig", u"設定(&I)", u"Sett&ings"},
    {"MConfigSub(0)", u"全体の設定(&U)...", u"&General Settings..."},
    {"Mhelp", u"ヘルプ(&H)", u"&Help"},
    {"CHelp(0)", u"ヘルプを開く(&H)...", u"Show &Help..."},
    {"CHelp(3)", u"バージョン情報(&A)...", u"&About Glyphveil..."},
};

// The caption is read from the property that each widget type shows. Anything else returns a
// marker that matches no entry, so the mismatch appears in the failure message.
QString CaptionOf(QObject* object) {
    if (auto* menu = qobject_cast<QMenu*>(object)) return menu->title();
    if (auto* action = qobject_cast<QAction*>(object)) return action->text();
    if (auto* frame = qobject_cast<QGroupBox*>(object)) return frame->title();
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    return QStringLiteral("<no caption>");
}

// The language is set before each Open, and Open builds a fresh window. Every caption is therefore
// fixed when the window is built.
TEST_F(FrmMainStartTest, CaptionsFollowTheLanguage) {
    for (const bool japanese : {true, false}) {
        SetUseJapanese(japanese);
        Open();
        for (const CaptionCase& c : kCaptions) {
            QObject* control = Find<QObject>(QString::fromLatin1(c.name));
            // Find has already recorded a missing control as a failure. Skipping it avoids calling
            // CaptionOf on null.
            if (!control) continue;
            EXPECT_EQ(CaptionOf(control), QString::fromUtf16(japanese ? c.japanese : c.english))
                << c.name << (japanese ? " (Japanese)" : " (English)");
        }
        // These dropdown entries are compared with LoadText for the current language instead of
        // being restated, so they follow the same text table as the rest of the window.
        EXPECT_EQ(Combo()->itemText(4), LoadText(185));
        EXPECT_EQ(CboCode()->itemText(1), LoadText(172));
    }
}

TEST_F(FrmMainStartTest, MenusInOrderWithTheirShortcutsAndSeparators) {
    Open();
    QStringList menus;
    // This assumes every menu bar entry carries a menu. The five names also fix their
    // left-to-right order.
    for (QAction* entry : window_->menuBar()->actions()) menus.append(entry->menu()->objectName());
    EXPECT_EQ(menus, (QStringList{"MFile", "MEdit", "MHtml", "MConfig", "Mhelp"}));

    // A separator's name gets a trailing "-", so each expected list shows where separators sit.
    // The separators use their own indexes, for example CFile(1) and CFile(4), and CFile(8) and
    // CHelp(2) are absent.
    auto names = [&](const char* menu) {
        QStringList items;
        for (QAction* item : Find<QMenu>(QString::fromLatin1(menu))->actions())
            items.append(item->objectName() + (item->isSeparator() ? "-" : ""));
        return items;
    };
    EXPECT_EQ(names("MFile"),
              (QStringList{"CFile(0)", "CFile(1)-", "CFile(2)", "CFile(3)", "CFile(4)-", "CFile(5)",
                           "CFile(6)", "CFile(7)", "CFile(9)-", "CFile(10)"}));
    EXPECT_EQ(names("MEdit"),
              (QStringList{"CEdit(0)", "CEdit(1)", "CEdit(2)", "CEdit(3)-", "CEdit(4)"}));
    EXPECT_EQ(names("MHtml"),
              (QStringList{"MHtmlSub(0)", "MHtmlSub(1)", "MHtmlSub(2)-", "MHtmlSub(3)"}));
    EXPECT_EQ(names("Mhelp"), (QStringList{"CHelp(0)", "CHelp(1)-", "CHelp(3)"}));

    // An empty QKeySequence asserts that the item has no shortcut at all. CFile(3), the save item,
    // is bound to Ctrl+A rather than Ctrl+S, because Ctrl+S belongs to CEdit(0).
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"CFile(0)", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"CFile(2)", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"CFile(3)", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"CFile(10)", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"CEdit(0)", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"CEdit(1)", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"CEdit(2)", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"CHelp(0)", QKeySequence(Qt::Key_F1)},
        {"CFile(5)", QKeySequence()},
        {"CEdit(4)", QKeySequence()},
    };
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(Item(QString::fromLatin1(name))->shortcut(), keys) << name;
    // Because MHtmlSub(3) is checkable, each trigger() toggles its mark, which the tag tests rely
    // on.
    EXPECT_TRUE(Item(QStringLiteral("MHtmlSub(3)"))->isCheckable());
}

// All eight keys are written before the first Open. MakeTag.AutoEncoding is stored as "True" or
// "False", while the other flags use "0" and "1".
TEST_F(FrmMainStartTest, OptionsAreReadOnOpenAndWrittenOnClose) {
    const std::pair<const char*, const char*> stored[] = {
        {"NoConvertHTMLTag", "1"}, {"ConvertINQuotes", "1"},
        {"InsertBRTag", "1"},      {"ConvertTwoByteWord", "0"},
        {"EncodeType", "4"},       {"UseHexCode", "3"},
        {"RealTimeEncoding", "1"}, {"MakeTag.AutoEncoding", "False"},
    };
    for (const auto& [key, value] : stored)
        Store(QString::fromLatin1(key), QString::fromLatin1(value));
    Open();
    // Check(0) is applied first and its reaction clears Check(1), which then
    // takes its own stored value.
    EXPECT_TRUE(Check(0)->isChecked());
    // With Check(0) ticked, Check(1) is enabled and shows its own stored tick.
    EXPECT_TRUE(Check(1)->isChecked());
    EXPECT_TRUE(Check(1)->isEnabled());
    EXPECT_TRUE(Check(2)->isChecked());
    EXPECT_FALSE(Check(3)->isChecked());
    EXPECT_TRUE(Check(4)->isChecked());
    // The stored EncodeType and UseHexCode are used directly as combo indexes: 4 selects item 4,
    // and 3 selects item 3.
    EXPECT_EQ(Combo()->currentIndex(), 4);
    EXPECT_EQ(CboCode()->currentIndex(), 3);
    // Output type 4 enables the no-script button.
    EXPECT_TRUE(CmdNoScript()->isEnabled());
    EXPECT_FALSE(Item(QStringLiteral("MHtmlSub(3)"))->isChecked());

    // Change some, close, and every key is written from the controls.
    Click(Check(0));  // clears and disables Check(1)
    // Check(3) was stored as "0", so this click ticks it and ConvertTwoByteWord is written as "1".
    Click(Check(3));
    Combo()->setCurrentIndex(0);
    CboCode()->setCurrentIndex(2);
    // The stored "False" mark flips, so the key is written as "True".
    Item(QStringLiteral("MHtmlSub(3)"))->trigger();
    // The source text is not a setting, and the box is checked empty after reopening.
    Text1()->setPlainText(QStringLiteral("not kept"));
    // Only a real close writes the settings. Open would discard the window without saving them.
    CloseWindow();
    // Check(2) and Check(4) were never touched, yet they are still written from the controls as
    // "1".
    const std::pair<const char*, const char*> written[] = {
        {"NoConvertHTMLTag", "0"}, {"ConvertINQuotes", "0"},
        {"InsertBRTag", "1"},      {"ConvertTwoByteWord", "1"},
        {"EncodeType", "0"},       {"UseHexCode", "2"},
        {"RealTimeEncoding", "1"}, {"MakeTag.AutoEncoding", "True"},
    };
    for (const auto& [key, value] : written)
        EXPECT_EQ(Stored(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;

    // The window reads the values written at close. CmdNoScript is off again because EncodeType is
    // now 0.
    Open();
    EXPECT_TRUE(BoxText(Text1()).isEmpty());
    EXPECT_EQ(CboCode()->currentIndex(), 2);
    EXPECT_FALSE(CmdNoScript()->isEnabled());
}

// A stored tick on Check(1) survives even while Check(0) keeps it disabled. This differs from
// clicking Check(0) off, which clears Check(1).
TEST_F(FrmMainStartTest, QuotedTextChoiceOpensTickedButDisabledWithoutTagChoice) {
    Store(QStringLiteral("NoConvertHTMLTag"), QStringLiteral("0"));
    Store(QStringLiteral("ConvertINQuotes"), QStringLiteral("1"));
    Open();
    EXPECT_TRUE(Check(1)->isChecked());
    EXPECT_FALSE(Check(1)->isEnabled());
}

// Each value is unusable for its key: a word instead of 0 or 1, a flag of 2, an output index past
// the list, a negative code, a number with a leading letter, and a word that is neither True nor
// False. Every key must show its first-start default.
TEST_F(FrmMainStartTest, BadStoredValuesFallBackToTheDefaults) {
    struct Bad {
        const char* key;
        const char* value;
    };
    for (const Bad& bad : {Bad{"NoConvertHTMLTag", "yes"},
                           {"ConvertTwoByteWord", "2"},
                           {"EncodeType", "7"},
                           {"UseHexCode", "-1"},
                           {"RealTimeEncoding", "x1"},
                           {"MakeTag.AutoEncoding", "maybe"}}) {
        Store(QString::fromLatin1(bad.key), QString::fromLatin1(bad.value));
    }
    Open();
    EXPECT_FALSE(Check(0)->isChecked());
    EXPECT_TRUE(Check(3)->isChecked());
    EXPECT_FALSE(Check(4)->isChecked());
    EXPECT_EQ(Combo()->currentIndex(), 2);
    EXPECT_EQ(CboCode()->currentIndex(), 0);
    EXPECT_TRUE(Item(QStringLiteral("MHtmlSub(3)"))->isChecked());

    // The second round uses a non-numeric type and a code of 4. Code 3 was accepted earlier, so 3
    // is the highest code that is kept. The bad flags from the first round stay stored.
    Store(QStringLiteral("EncodeType"), QStringLiteral("abc"));
    Store(QStringLiteral("UseHexCode"), QStringLiteral("4"));
    Open();
    EXPECT_EQ(Combo()->currentIndex(), 2);
    EXPECT_EQ(CboCode()->currentIndex(), 0);
}

// Each Open replaces the previous window without saving, so the EncodeType stored on each pass is
// not overwritten. The frame stays hidden whatever the type, because only the button opens it.
TEST_F(FrmMainStartTest, StoredOutputTypeDecidesTheNoScriptButton) {
    for (const auto& [type, enabled] :
         {std::pair{"0", false}, {"2", false}, {"3", true}, {"4", true}}) {
        Store(QStringLiteral("EncodeType"), QString::fromLatin1(type));
        Open();
        EXPECT_EQ(CmdNoScript()->isEnabled(), enabled) << type;
        EXPECT_TRUE(Frame()->isHidden());
    }
}

// The design size is given in twips and converted for this window. Equal minimum and maximum sizes
// mean the window cannot be resized.
TEST_F(FrmMainStartTest, WindowIsNoSmallerThanTheDesignAndFixed) {
    Open();
    const QSize design = TwipsSize(7215 - 90, 5295 - 435, window_.get());
    EXPECT_GE(window_->width(), design.width());
    EXPECT_GE(window_->height(), design.height());
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
    // Two columns and a status line: the options right of the boxes, the
    // status line below both, nearly the full width.
    auto at = [&](QWidget* w) { return QRect(w->mapTo(window_.get(), QPoint(0, 0)), w->size()); };
    // The helper maps each widget's origin into window coordinates, so widgets with different
    // parents can be compared.
    EXPECT_GT(at(Check(0)).left(), at(Text1()).right());
    EXPECT_GT(at(Cmd(0)).left(), at(Text2()).right());
    EXPECT_GT(at(Status()).top(), at(Cmd(3)).bottom());
    EXPECT_GT(at(Status()).top(), at(CmdNoScript()).bottom());
    // The comparison uses integer arithmetic: a window 600 pixels wide needs a status line wider
    // than 540.
    EXPECT_GT(Status()->width(), window_->width() * 9 / 10);
}

// With no help document installed, the path is the program folder, which ends in '/', joined to
// the document name.
TEST(HelpFileTest, BesideTheProgramWhenNothingIsInstalled) {
    EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/glyphveil/")),
              QStringLiteral("/opt/glyphveil/Tessaron.html"));
}

}  // namespace
}  // namespace glyphveil::test
