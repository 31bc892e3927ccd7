// SPDX-License-Identifier: MIT
#include "agent/window/frm_setting.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "agent/agent_conversion.h"
#include "agent/agent_platform.h"
#include "agent/autostart.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "tests/support/fake_services.h"
#include "tests/support/gui_test_app.h"

namespace glyphveil::test {
namespace {

// Keeps the entry's state in memory. Create and delete calls are counted even when they fail, and
// fail makes both return false without changing exists. current sets the answer that
// ShortcutIsCurrent gives.
class FakeAutostart final : public Autostart {
public:
    bool exists = false;
    bool fail = false;
    int creates = 0;
    int deletes = 0;
    // A fixed path, so the failure test can look for it in the message text.
    QString ShortcutPath() override { return QStringLiteral("/autostart/entry.desktop"); }
    bool ShortcutExists() override { return exists; }
    bool CreateShortcut() override {
        ++creates;
        if (fail) return false;
        exists = true;
        return true;
    }
    bool DeleteShortcut() override {
        ++deletes;
        if (fail) return false;
        exists = false;
        return true;
    }
    bool current = true;
    bool ShortcutIsCurrent() override { return current; }
};

class FrmSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuiTestApplication();
        SetUseJapanese(true);
        settings.INIFilename = dir.filePath(QStringLiteral("glyphveil.ini"));
    }
    // A missing widget is recorded as a test failure naming it, and nullptr is returned.
    template <typename W>
    W* Find(FrmSetting& form, const char* name) {
        W* widget = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTemporaryDir dir;
    cIniControl settings;
    FakeAutostart autostart;
    // The tests read the message boxes and program starts recorded here, through fakes.messages
    // and fakes.programs.
    InstalledFakes fakes;
};

TEST_F(FrmSettingTest, OpensWithTheDialogsDefaultsAndOkWritesBothAndTheEntry) {
    FrmSetting form(nullptr, &autostart, settings);
    EXPECT_EQ(form.windowTitle(), "設定");
    EXPECT_EQ(Find<QGroupBox>(form, "RFrame1")->title(), "既定の出力設定(&D)");
    auto* combo = Find<QComboBox>(form, "Combo");
    auto* code = Find<QComboBox>(form, "CboCode");
    // Six entries: output types 0 to 4, then type 6 at index 5.
    EXPECT_EQ(combo->count(), 6);  // types 0 to 4, then reveal on gesture (6)
    EXPECT_EQ(code->count(), 4);
    EXPECT_EQ(combo->currentText(), "混合コード");
    EXPECT_EQ(code->currentText(), "10進数(&#)コード");
    EXPECT_FALSE(Find<QCheckBox>(form, "Chk(0)")->isChecked());

    // Index 4 is stored as EncodeType "4" and code index 3 as UseHexCode "3". The checked box
    // makes OK create the entry exactly once, with no message box.
    combo->setCurrentIndex(4);
    code->setCurrentIndex(3);
    Find<QCheckBox>(form, "Chk(0)")->setChecked(true);
    Find<QPushButton>(form, "Cmd(0)")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(settings.ReadINI("Setting.Main", "EncodeType", "?"), "4");
    EXPECT_EQ(settings.ReadINI("Setting.Main", "UseHexCode", "?"), "3");
    EXPECT_EQ(autostart.creates, 1);
    EXPECT_TRUE(fakes.messages.boxes.empty());

    // Reopened: the entry checks the box; clearing it and OK deletes it.
    FrmSetting again(nullptr, &autostart, settings);
    // A new dialog reads back the entry's presence and the saved list index. Clearing the box and
    // pressing OK deletes the entry.
    EXPECT_TRUE(again.findChild<QCheckBox*>("Chk(0)")->isChecked());
    EXPECT_EQ(again.findChild<QComboBox*>("Combo")->currentIndex(), 4);
    again.findChild<QCheckBox*>("Chk(0)")->setChecked(false);
    again.findChild<QPushButton*>("Cmd(0)")->click();
    EXPECT_FALSE(autostart.exists);
}

TEST_F(FrmSettingTest, TheAgentsFrameShowsWhatTheAgentConvertsWith) {
    // The main window writes its own lists back when it closes; the agent's
    // output is not among them.
    settings.WriteINI("Setting.Main", "EncodeType", "1");
    const QString mail = QStringLiteral("taro@example.jp");
    {
        FrmSetting form(nullptr, &autostart, settings);
        EXPECT_EQ(Find<QGroupBox>(form, "RFrame2")->title(), "クリップボード連携の出力(&A)");
        auto* type = Find<QComboBox>(form, "CboAgentType");
        EXPECT_EQ(type->currentIndex(), 3);  // JavaScript, as the agent writes with no keys
        EXPECT_EQ(Find<QComboBox>(form, "CboAgentCode")->currentIndex(), 1);
        EXPECT_TRUE(Find<QCheckBox>(form, "ChkAgentTwoByte")->isChecked());
        EXPECT_TRUE(ConvertForAgent(mail, settings).contains(u"document.write"));
        type->setCurrentIndex(0);
        Find<QPushButton>(form, "Cmd(0)")->click();
    }
    // OK writes the agent's type to Setting.Agent and leaves Setting.Main at "1". With type 0, the
    // agent's output has &# codes and no document.write.
    EXPECT_EQ(settings.ReadINI("Setting.Agent", "EncodeType", "?"), "0");
    EXPECT_EQ(settings.ReadINI("Setting.Main", "EncodeType", "?"), "1");
    const QString converted = ConvertForAgent(mail, settings);
    EXPECT_FALSE(converted.contains(u"document.write"));
    EXPECT_TRUE(converted.contains(u"&#")) << converted.toStdString();
}

// Where the desktop shows the agent no copies (GNOME on Wayland), the dialog
// with the agent's switches says so, with what works instead.
TEST_F(FrmSettingTest, ANoteSaysWhenTheDesktopHidesTheClipboardFromTheAgent) {
    // RememberAgentClipboardRoad sets state that outlives each dialog, so it is set back to Qt
    // after the loop for later tests. Each dialog is shown because isVisible is false for a widget
    // never shown.
    for (const ClipboardRoad road : {ClipboardRoad::Qt, ClipboardRoad::WaylandDataControl,
                                     ClipboardRoad::XWaylandOnly, ClipboardRoad::None}) {
        RememberAgentClipboardRoad(road);
        FrmSetting form(nullptr, &autostart, settings);
        form.show();
        auto* note = Find<QLabel>(form, "LblAgentNote");
        ASSERT_NE(note, nullptr);
        // The note is visible only for the roads ClipboardRoadIsPartial accepts, but its text
        // always names the command-line alternative.
        EXPECT_EQ(note->isVisible(), ClipboardRoadIsPartial(road)) << static_cast<int>(road);
        EXPECT_TRUE(note->text().contains("glyphveil --encode"));
    }
    RememberAgentClipboardRoad(ClipboardRoad::Qt);
}

// The output-type lists show types 0 to 4 and then 6 (reveal on gesture):
// the index is mapped to the type, never stored as it is; a stored type no
// list shows (5, or above 6) opens with the default.
TEST_F(FrmSettingTest, OutputTypeListsMapTheirLastEntryToRevealOnGesture) {
    const struct {
        const char* stored;
        int shown;
    } cases[] = {{"6", 5}, {"4", 4}, {"5", 2}, {"7", 2}};
    for (const auto& c : cases) {
        settings.WriteINI("Setting.Main", "EncodeType", c.stored);
        FrmSetting form(nullptr, &autostart, settings);
        EXPECT_EQ(Find<QComboBox>(form, "Combo")->currentIndex(), c.shown) << c.stored;
    }
    {
        FrmSetting form(nullptr, &autostart, settings);
        // Index 5 in both lists is saved as "6", not "5". The agent then writes a data-reveal-mail
        // element that does not contain the address's local part.
        Find<QComboBox>(form, "Combo")->setCurrentIndex(5);
        Find<QComboBox>(form, "CboAgentType")->setCurrentIndex(5);
        Find<QPushButton>(form, "Cmd(0)")->click();
    }
    EXPECT_EQ(settings.ReadINI("Setting.Main", "EncodeType", "?"), "6");
    EXPECT_EQ(settings.ReadINI("Setting.Agent", "EncodeType", "?"), "6");
    const QString converted = ConvertForAgent(QStringLiteral("taro@example.jp"), settings);
    EXPECT_TRUE(converted.contains(u"data-reveal-mail")) << converted.toStdString();
    EXPECT_FALSE(converted.contains(u"taro")) << converted.toStdString();
}

TEST_F(FrmSettingTest, CancelWritesNothingAndLeavesTheEntry) {
    autostart.exists = true;
    FrmSetting form(nullptr, &autostart, settings);
    Find<QCheckBox>(form, "Chk(0)")->setChecked(false);
    Find<QComboBox>(form, "Combo")->setCurrentIndex(0);
    // Cancel rejects the dialog: the entry is neither created nor deleted, and "?" coming back
    // shows EncodeType was never written.
    Find<QPushButton>(form, "Cmd(1)")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(autostart.exists);
    EXPECT_EQ(autostart.creates + autostart.deletes, 0);
    EXPECT_EQ(settings.ReadINI("Setting.Main", "EncodeType", "?"), "?");
}

// An entry without TryExec (from an older version) is written again when the
// dialog opens; a current one, or none, is left alone.
TEST_F(FrmSettingTest, AnOlderEntryIsBroughtUpToDateOnOpening) {
    // An entry that exists but is not current is rewritten once on opening. A current entry is
    // left alone, and so is a missing one even when current is false, so creates stays at 1.
    autostart.exists = true;
    autostart.current = false;
    { FrmSetting form(nullptr, &autostart, settings); }
    EXPECT_EQ(autostart.creates, 1);
    autostart.current = true;
    { FrmSetting form(nullptr, &autostart, settings); }
    autostart.exists = false;
    autostart.current = false;
    { FrmSetting form(nullptr, &autostart, settings); }
    EXPECT_EQ(autostart.creates, 1);
}

// Cmd(2) starts this same executable with /B and leaves the dialog open. When the start fails,
// exactly one warning box appears.
TEST_F(FrmSettingTest, StartButtonRunsThisProgramWithTheAgentSwitchAndStaysOpen) {
    FrmSetting form(nullptr, &autostart, settings);
    form.show();
    Find<QPushButton>(form, "Cmd(2)")->click();
    ASSERT_EQ(fakes.programs.starts.size(), 1u);
    EXPECT_EQ(fakes.programs.starts[0].program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(fakes.programs.starts[0].arguments, QStringList{"/B"});
    EXPECT_TRUE(form.isVisible());

    fakes.programs.startSucceeds = false;
    Find<QPushButton>(form, "Cmd(2)")->click();
    ASSERT_EQ(fakes.messages.boxes.size(), 1u);
    EXPECT_EQ(fakes.messages.boxes[0].icon, MsgIcon::Warning);
}

TEST_F(FrmSettingTest, AnEntryThatCantBeWrittenIsReported) {
    // A failed CreateShortcut brings one message box naming the entry's path. The settings are
    // still saved: EncodeType holds "2", the default index.
    autostart.fail = true;
    FrmSetting form(nullptr, &autostart, settings);
    Find<QCheckBox>(form, "Chk(0)")->setChecked(true);
    Find<QPushButton>(form, "Cmd(0)")->click();
    ASSERT_EQ(fakes.messages.boxes.size(), 1u);
    EXPECT_TRUE(fakes.messages.boxes[0].text.contains("/autostart/entry.desktop"));
    EXPECT_EQ(settings.ReadINI("Setting.Main", "EncodeType", "?"), "2");
}

}  // namespace
}  // namespace glyphveil::test
