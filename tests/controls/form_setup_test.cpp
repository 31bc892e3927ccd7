// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "controls/form_setup.h"
#include "controls/rframe.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"

namespace glyphveil {
namespace {

// A tiny form in the way the program's windows are built.
struct TinyForm {
    // ArrayName gives names in the "prefix(n)" form the captions below look up, such as "lbl(0)"
    // and "Check(3)".
    TinyForm() {
        form.setObjectName(QStringLiteral("FrmTiny"));
        label = Named(new QLabel(&form), ArrayName(QStringLiteral("lbl"), 0));
        button = Named(new QPushButton(&form), ArrayName(QStringLiteral("Cmd"), 0));
        check = Named(new QCheckBox(&form), ArrayName(QStringLiteral("Check"), 3));
        frame = new RFrame(QStringLiteral("NoScriptFrame"), &form);
        // The line edit belongs to the frame, not to the form directly, so lookups and the font
        // change have to reach nested controls.
        text = Named(new QLineEdit(frame), QStringLiteral("txtNoScript"));
        combo = Named(new QComboBox(&form), QStringLiteral("Combo"));
        list = Named(new QListWidget(&form), QStringLiteral("List"));
        list->addItems({QStringLiteral("a"), QStringLiteral("b")});
        // An action carries an array-style name too, so SetCaptions also has to find actions by
        // name.
        item = Named(new QAction(&form), QStringLiteral("MHtmlSub(3)"));
        // The combo gets texts 181 through 185, both ends included, which makes five items.
        FillList(combo, 181, 185);
    }
    QWidget form;
    QLabel* label;
    QPushButton* button;
    QCheckBox* check;
    RFrame* frame;
    QLineEdit* text;
    QComboBox* combo;
    QListWidget* list;
    QAction* item;
};

TEST(FormSetupTest, TwipsBecomePixelsAtFifteenPerPixelAt96Dpi) {
    TinyForm tiny;
    const double dpi = tiny.form.screen()->logicalDotsPerInchY();
    // Every expected number assumes 15 twips to a pixel, so the test skips on other screens rather
    // than fail.
    if (dpi != 96.0) GTEST_SKIP() << "screen is at " << dpi << " dpi";
    EXPECT_EQ(TwipsToPixels(15, &tiny.form), 1);
    EXPECT_EQ(TwipsToPixels(7215), 481);
    EXPECT_EQ(TwipsSize(7215, 5295), QSize(481, 353));
    // Each twip value is divided by 15: 240, 720, 3495 and 1575 become 16, 48, 233 and 105.
    EXPECT_EQ(TwipsRect(240, 720, 3495, 1575, &tiny.form), QRect(16, 48, 233, 105));
}

TEST(FormSetupTest, CaptionsComeFromTheStringTable) {
    const bool wasJapanese = UseJapanese();
    SetUseJapanese(true);
    TinyForm tiny;
    // SetCaptions maps object names, including the form's own name, to string-table numbers and
    // returns true only when every name is found.
    EXPECT_TRUE(SetCaptions(&tiny.form, {{QStringLiteral("FrmTiny"), 191},
                                         {QStringLiteral("lbl(0)"), 171},
                                         {QStringLiteral("Cmd(0)"), 191},
                                         {QStringLiteral("NoScriptFrame"), 195},
                                         {QStringLiteral("MHtmlSub(3)"), 174}}));
    EXPECT_EQ(tiny.form.windowTitle(), LoadText(191));
    EXPECT_EQ(tiny.label->text(), QStringLiteral("10進数(&#)コード"));
    EXPECT_EQ(tiny.button->text(), QStringLiteral("変換を開始(&S)"));
    EXPECT_EQ(tiny.frame->Caption(), QStringLiteral("JavaScriptが使用できない環境での表示(&J)"));
    EXPECT_EQ(tiny.item->text(), QStringLiteral("両方をランダムに出力"));
    EXPECT_EQ(tiny.combo->count(), 5);  // FillList(181..185)
    EXPECT_EQ(tiny.combo->itemText(2), QStringLiteral("混合コード"));

    // A name missing from the form is reported; the others are still set.
    SetUseJapanese(false);
    // The first name is missing, so the result is false; Cmd(0) is still set, now in English
    // because the language was switched.
    EXPECT_FALSE(SetCaptions(&tiny.form,
                             {{QStringLiteral("Cmd(9)"), 191}, {QStringLiteral("Cmd(0)"), 191}}));
    EXPECT_EQ(tiny.button->text(), QStringLiteral("&Start Conversion"));
    SetUseJapanese(wasJapanese);
}

TEST(FormSetupTest, InterfaceFontChangesFamilyOnlyOnFormAndTextControls) {
    TinyForm tiny;
    QFont big = tiny.label->font();
    big.setPointSize(14);
    big.setBold(true);
    tiny.label->setFont(big);
    QFont slanted = tiny.button->font();
    slanted.setPointSize(9);
    slanted.setItalic(true);
    tiny.button->setFont(slanted);

    // An empty family means nothing was chosen, so every control keeps its design font.
    ApplyInterfaceFont(&tiny.form, QString());  // nothing chosen: design fonts stay
    EXPECT_EQ(tiny.label->font(), big);

    // Only the family changes: each control keeps its own size, weight and slant.
    ApplyInterfaceFont(&tiny.form, QStringLiteral("VL Gothic"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{&tiny.form, tiny.label, tiny.button, tiny.check,
                                         tiny.frame, tiny.text, tiny.combo, tiny.list})
        EXPECT_EQ(w->font().family(), QStringLiteral("VL Gothic")) << w->objectName().toStdString();
    EXPECT_EQ(tiny.label->font().pointSize(), 14);
    EXPECT_TRUE(tiny.label->font().bold());
    EXPECT_EQ(tiny.button->font().pointSize(), 9);
    EXPECT_TRUE(tiny.button->font().italic());
}

// Bindings against a private settings file.
class SettingsBindingTest : public ::testing::Test {
protected:
    // Each test gets its own settings file in a temporary folder; each binding names a control, a
    // section, a key and the default used when the value is missing or unusable.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settings_.INIFilename = dir_.filePath(QStringLiteral("t.ini"));
        binding_.BindCheck(tiny_.check, setting::kMain, QStringLiteral("ConvertTwoByteWord"), 1);
        binding_.BindIndex(tiny_.combo, setting::kMain, QStringLiteral("EncodeType"), 2);
        binding_.BindIndex(tiny_.list, setting::kMain, QStringLiteral("Pick"), 0);
        binding_.BindCheckMark(tiny_.item, setting::kMain, QStringLiteral("MakeTag.AutoEncoding"),
                               true);
    }
    void Store(const char* key, const char* value) {
        ASSERT_TRUE(settings_.WriteINI(setting::kMain, QString::fromLatin1(key),
                                       QString::fromLatin1(value)));
    }
    QString Stored(const char* key) const {
        return settings_.ReadINI(setting::kMain, QString::fromLatin1(key),
                                 QStringLiteral("<none>"));
    }

    QTemporaryDir dir_;
    cIniControl settings_;
    TinyForm tiny_;
    // Members are built in the order they are declared, so settings_ and tiny_ exist before
    // binding_ takes its reference to settings_.
    SettingsBinding binding_{settings_};
};

// No file has been written yet, so Load has to fall back to every default, overriding the check
// box's unchecked state.
TEST_F(SettingsBindingTest, MissingFileGivesEachBindingsDefault) {
    tiny_.check->setChecked(false);
    binding_.Load();
    EXPECT_TRUE(tiny_.check->isChecked());
    EXPECT_EQ(tiny_.combo->currentIndex(), 2);
    EXPECT_EQ(tiny_.list->currentRow(), 0);
    EXPECT_TRUE(tiny_.item->isChecked());
}

TEST_F(SettingsBindingTest, StoredValuesAreAppliedAndRunTheControlsReactions) {
    Store("ConvertTwoByteWord", "0");
    Store("EncodeType", "4");
    Store("Pick", "1");
    Store("MakeTag.AutoEncoding", "False");
    tiny_.check->setChecked(true);
    int reactions = 0;
    QObject::connect(tiny_.check, &QCheckBox::toggled, [&] { ++reactions; });
    QObject::connect(tiny_.combo, &QComboBox::currentIndexChanged, [&] { ++reactions; });

    // Load sets values through the controls' normal setters, so the check box and combo fire their
    // signals once each; the list has no counter connected.
    binding_.Load();
    EXPECT_FALSE(tiny_.check->isChecked());
    EXPECT_EQ(tiny_.combo->currentIndex(), 4);
    EXPECT_EQ(tiny_.list->currentRow(), 1);
    EXPECT_FALSE(tiny_.item->isChecked());
    EXPECT_EQ(reactions, 2);
}

TEST_F(SettingsBindingTest, UnfittingValuesFallBackToTheDefault) {
    // The pairs hold a check value and an index: check values other than 0 or 1, and indexes that
    // are out of range, negative or not whole, must all give the defaults (checked, index 2).
    const std::pair<const char*, const char*> bad[] = {{"2", "7"}, {"x", "-1"}, {"", "1.5"}};
    for (const auto& [check, index] : bad) {
        Store("ConvertTwoByteWord", check);
        Store("EncodeType", index);
        tiny_.check->setChecked(false);
        tiny_.combo->setCurrentIndex(0);
        binding_.Load();
        EXPECT_TRUE(tiny_.check->isChecked()) << check;
        EXPECT_EQ(tiny_.combo->currentIndex(), 2) << index;
    }
}

TEST_F(SettingsBindingTest, SaveWritesEveryControlInItsForm) {
    tiny_.check->setChecked(true);
    tiny_.combo->setCurrentIndex(3);
    tiny_.list->setCurrentRow(1);
    tiny_.item->setCheckable(true);
    tiny_.item->setChecked(false);
    EXPECT_TRUE(binding_.Save());
    // Check boxes are written as 1 or 0, indexes as numbers and check marks as words such as
    // False.
    EXPECT_EQ(Stored("ConvertTwoByteWord"), QStringLiteral("1"));
    EXPECT_EQ(Stored("EncodeType"), QStringLiteral("3"));
    EXPECT_EQ(Stored("Pick"), QStringLiteral("1"));
    EXPECT_EQ(Stored("MakeTag.AutoEncoding"), QStringLiteral("False"));

    tiny_.check->setChecked(false);
    // Save skips the deleted combo without failing, and EncodeType keeps the 3 written by the
    // first save.
    delete tiny_.combo;  // a control already gone is skipped
    tiny_.combo = nullptr;
    EXPECT_TRUE(binding_.Save());
    EXPECT_EQ(Stored("ConvertTwoByteWord"), QStringLiteral("0"));
    EXPECT_EQ(Stored("EncodeType"), QStringLiteral("3"));
}

TEST_F(SettingsBindingTest, SaveReportsAFailedWrite) {
    // Without a file name the write fails, and Save returns false to report it.
    settings_.INIFilename.clear();
    EXPECT_FALSE(binding_.Save());
}

}  // namespace
}  // namespace glyphveil
