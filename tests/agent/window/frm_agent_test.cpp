// SPDX-License-Identifier: MIT
#include "agent/window/frm_agent.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include "agent/window/c_sys_tray.h"
#include "agent/window/frm_agent_sub.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "platform/gui/desktop_notifier.h"
#include "platform/gui/tray_icon.h"
#include "tests/agent/fake_agent.h"
#include "tests/support/fake_platform.h"
#include "tests/support/gui_test_app.h"

namespace glyphveil::test {
namespace {

// Records every call into a Log that belongs to the test. The form takes the icon itself through
// unique_ptr, and the test still reads adds, removes and tips afterwards, so the Log must outlive
// the icon.
class FakeTrayIcon final : public TrayIcon {
public:
    struct Log {
        int adds = 0;
        int removes = 0;
        QStringList tips;
        bool available = false;
        QRect geometry;
        // Holds the handler that the code under test installs; tests call it to simulate a click
        // on the tray icon.
        std::function<void(Click)> click;
    };
    explicit FakeTrayIcon(Log& log) : log_(log) {}
    // available decides whether a notification area seems present. geometry is the icon's
    // rectangle, which the prompt placement must avoid.
    bool Available() override { return log_.available; }
    QRect Geometry() override { return log_.geometry; }
    void Add(const QIcon&, const QString& tip) override {
        ++log_.adds;
        log_.tips.append(tip);
    }
    void SetTip(const QString& tip) override { log_.tips.append(tip); }
    void Remove() override { ++log_.removes; }
    void SetClickHandler(std::function<void(Click)> onClick) override { log_.click = onClick; }

private:
    Log& log_;
};

// Each test gets a GUI application, a zero slide time so the prompt appears at once, Japanese
// captions, and an INI file in a temporary folder. The slide time is shared by all FrmAgent
// objects, so TearDown restores 250 ms.
class FrmAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuiTestApplication();
        FrmAgent::SetSlideMilliseconds(0);
        SetUseJapanese(true);
        settings.INIFilename = dir.filePath(QStringLiteral("glyphveil.ini"));
    }
    void TearDown() override { FrmAgent::SetSlideMilliseconds(250); }

    QTemporaryDir dir;
    cIniControl settings;
    FakeClipboard clipboard;
    FakePollTimer timer;
};

TEST_F(FrmAgentTest, PromptSlidesUpAtTheWorkAreasCornerAndYesWritesBack) {
    FrmAgent agent(settings, &clipboard, &timer);
    agent.Load();
    EXPECT_EQ(agent.windowTitle(), "Tessaron.FrmAgent");
    EXPECT_FALSE(agent.isVisible());
    EXPECT_TRUE(agent.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(agent.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(agent.testAttribute(Qt::WA_ShowWithoutActivating));
    auto* yes = agent.findChild<QPushButton*>("Cmd(0)");
    auto* no = agent.findChild<QPushButton*>("Cmd(1)");
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->text(), "はい(&Y)");
    EXPECT_EQ(no->text(), "いいえ(&N)");
    EXPECT_TRUE(agent.findChild<QLabel*>("Lbl")->text().startsWith("クリップボード中"));
    ASSERT_NE(agent.findChild<QWidget*>("Pic"), nullptr);

    // The first tick records the clipboard as it is at start. Only the change seen on the second
    // tick raises the prompt.
    timer.Fire();  // the look at start, at an empty clipboard
    clipboard.text = QStringLiteral("taro@example.jp");
    timer.Fire();
    // availableGeometry excludes panels, so the prompt's right and bottom frame edges must match
    // the work area's corner.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(agent.isVisible());
    EXPECT_EQ(agent.frameGeometry().right(), area.right());
    EXPECT_EQ(agent.frameGeometry().bottom(), area.bottom());

    // Yes hides the prompt and replaces the clipboard text with its converted form, which contains
    // document.write.
    yes->click();
    EXPECT_FALSE(agent.isVisible());
    ASSERT_TRUE(clipboard.text.has_value());
    EXPECT_TRUE(clipboard.text->contains("document.write"));
}

TEST_F(FrmAgentTest, TrayMenuSwitchesTheAgentAndQuitSavesBoth) {
    FakeTrayIcon::Log log;
    log.available = true;
    auto agent = std::make_unique<FrmAgent>(settings, &clipboard, &timer);
    agent->Load();
    // FrmAgentSub owns the fake icon. Loading it adds the icon exactly once, with the program name
    // as the tip, and keeps the sub window hidden.
    FrmAgentSub sub(std::make_unique<FakeTrayIcon>(log));
    bool unloaded = false;
    QObject::connect(&sub, &FrmAgentSub::unloaded, [&] { unloaded = true; });
    sub.Load(agent.get());
    EXPECT_EQ(log.adds, 1);
    EXPECT_EQ(log.tips, QStringList{"Glyphveil"});
    EXPECT_FALSE(sub.isVisible());

    QMenu* menu = sub.findChild<QMenu*>("MPopup");
    ASSERT_NE(menu, nullptr);
    auto* enabled = menu->findChild<QAction*>("MEnabled");
    auto* always = menu->findChild<QAction*>("MAutoConvert");
    auto* quit = menu->findChild<QAction*>("MQuit");
    ASSERT_TRUE(enabled && always && quit);
    EXPECT_EQ(enabled->text(), "他アプリケーション連携機能を有効にする(&E)");
    EXPECT_TRUE(enabled->isChecked());
    EXPECT_FALSE(always->isChecked());

    // Every click opens the menu (its items are the agent's only controls);
    // a double click leaves the menu its first click opened.
    for (const TrayIcon::Click click :
         {TrayIcon::Click::Left, TrayIcon::Click::Right, TrayIcon::Click::Double}) {
        // Each click kind must open the menu. After a left click, a following double click must
        // not close the menu that click opened. The menu is hidden between kinds so each starts
        // from closed.
        log.click(click);
        EXPECT_TRUE(menu->isVisible()) << static_cast<int>(click);
        if (click == TrayIcon::Click::Left) {
            log.click(TrayIcon::Click::Double);
            EXPECT_TRUE(menu->isVisible());
        }
        menu->hide();
    }

    // MEnabled starts checked and switches the poll timer on every trigger: off, on, then off
    // again. That final state is why Enabled is saved as False.
    enabled->trigger();
    EXPECT_FALSE(timer.enabled);
    enabled->trigger();
    EXPECT_TRUE(timer.enabled);
    enabled->trigger();
    always->trigger();
    EXPECT_TRUE(agent->AutoConvert());

    // Quit goes through queued events, so ProcessEventsFor(20) lets them run. The icon is then
    // removed once, unloaded is emitted, and both switches are written to Setting.Agent.
    quit->trigger();
    ProcessEventsFor(20);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(log.removes, 1);
    EXPECT_EQ(settings.ReadINI("Setting.Agent", "Enabled", "?"), "False");
    EXPECT_EQ(settings.ReadINI("Setting.Agent", "AutoConvert", "?"), "True");
}

TEST_F(FrmAgentTest, ThePromptLeavesTheTrayIconFreeWhenThePanelReservesNoSpace) {
    FakeTrayIcon::Log log;
    log.available = true;
    FrmAgent agent(settings, &clipboard, &timer);
    agent.Load();
    FrmAgentSub sub(std::make_unique<FakeTrayIcon>(log));
    sub.Load(&agent);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The prompt slides up from HiddenPosition, so at the corner its top-left lies one window
    // height above that point. For example, with HiddenPosition (1800, 1040) and height 120, the
    // corner is (1800, 920).
    const QPoint corner = agent.HiddenPosition() - QPoint(0, agent.height());
    // An icon elsewhere changes nothing; one under the corner moves the prompt above it.
    log.geometry = QRect(area.left(), area.bottom() - 23, 24, 24);
    EXPECT_EQ(agent.ShownPosition(), corner);
    // This icon is 30 px from the right edge, and its top is area.bottom() - 23. The prompt must
    // end one pixel above it, at area.bottom() - 24, while its right edge stays on the work
    // area's.
    log.geometry = QRect(area.right() - 30, area.bottom() - 23, 24, 24);
    timer.Fire();
    clipboard.text = QStringLiteral("taro@example.jp");
    timer.Fire();
    ASSERT_TRUE(agent.isVisible());
    EXPECT_FALSE(agent.frameGeometry().intersects(log.geometry));
    EXPECT_EQ(agent.frameGeometry().bottom(), log.geometry.top() - 1);
    EXPECT_EQ(agent.frameGeometry().right(), area.right());
    sub.Unload();
}

// Notify logs "title|text". Ask keeps the question text, the buttons and the callback, and returns
// ids 1, 2, 3 and so on. Withdraw logs the id and drops the callback, so a withdrawn question can
// no longer be answered.
class FakeNotifier final : public DesktopNotifier {
public:
    bool Notify(const QString& title, const QString& text) override {
        notices.append(title + u'|' + text);
        return true;
    }
    bool SupportsActions() override { return true; }
    unsigned Ask(const QString&, const QString& text, const QList<Action>& buttons,
                 std::function<void(const QString&)> onAnswer) override {
        asked.append(text);
        actions = buttons;
        answer = std::move(onAnswer);
        return ++lastId;
    }
    void Withdraw(unsigned id) override {
        withdrawn.append(id);
        answer = nullptr;
    }
    // The user presses a button ("" closes the notification without one).
    void Press(const QString& key) {
        // The callback is taken out before it runs, so a new Ask made from inside the callback is
        // not wiped afterwards. The ASSERT fails when nothing is waiting for an answer.
        auto onAnswer = std::exchange(answer, nullptr);
        ASSERT_TRUE(onAnswer);
        onAnswer(key);
    }
    QStringList notices;
    QStringList asked;
    QList<Action> actions;
    QList<unsigned> withdrawn;
    std::function<void(const QString&)> answer;
    unsigned lastId = 0;
};

// On Wayland the prompt can't place itself: a notification with Yes and No
// asks instead (closing it counts as No), or, without a notification
// service that shows buttons, an ordinary window.
TEST_F(FrmAgentTest, OnWaylandANotificationWithButtonsAsksOrElseAnOrdinaryWindow) {
    FakeNotifier notifier;
    FrmAgent agent(settings, &clipboard, &timer);
    agent.Load();
    // In Notification style the question goes to the notifier and the prompt window stays hidden.
    // The first tick then records the starting clipboard.
    agent.SetPromptStyle(FrmAgent::PromptStyle::Notification, &notifier);
    timer.Fire();
    const struct {
        const char* copied;
        const char* key;
        bool converted;
    } answers[] = {{"taro@example.jp", "yes", true},
                   {"jiro@example.org", "no", false},
                   {"goro@example.net", "", false}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.key);
        clipboard.text = QString::fromUtf8(a.copied);
        timer.Fire();
        EXPECT_FALSE(agent.isVisible());
        ASSERT_TRUE(notifier.answer);
        // "yes" converts; "no" and "" (closed without a button) leave the text as it was. In every
        // case the watcher no longer counts the prompt as shown.
        notifier.Press(QString::fromUtf8(a.key));
        EXPECT_FALSE(agent.Watcher().PromptShown());
        EXPECT_EQ(clipboard.text->contains("document.write"), a.converted);
        // A further tick sees the same text, whether converted or not, and must not ask about it
        // again.
        timer.Fire();
        EXPECT_FALSE(notifier.answer) << "the answered text is not asked about again";
    }
    // Answered notifications are taken off the screen (some desktops keep them).
    EXPECT_EQ(notifier.withdrawn, (QList<unsigned>{1, 2, 3}));
    // Cleared so the later check sees only the id withdrawn by the next copy.
    notifier.withdrawn.clear();
    EXPECT_TRUE(notifier.asked[0].startsWith("クリップボード中"));
    ASSERT_EQ(notifier.actions.size(), 2);
    EXPECT_EQ(notifier.actions[0], DesktopNotifier::Action("yes", "はい"));
    EXPECT_EQ(notifier.actions[1], DesktopNotifier::Action("no", "いいえ"));

    // Another copy while it asks: the notification is withdrawn, nothing converted.
    clipboard.text = QStringLiteral("shiro@example.jp");
    timer.Fire();
    // While this question is open, a newer copy withdraws it without converting anything, and the
    // clipboard keeps the newer text.
    const unsigned asking = notifier.lastId;
    clipboard.text = QStringLiteral("a newer text");
    timer.Fire();
    EXPECT_EQ(notifier.withdrawn, QList<unsigned>{asking});
    EXPECT_EQ(*clipboard.text, "a newer text");

    // Without a notifier, Window style shows an ordinary framed window titled with the program
    // name. Its No button (Cmd(1)) hides it and leaves the text unchanged.
    agent.SetPromptStyle(FrmAgent::PromptStyle::Window);
    clipboard.text = QStringLiteral("rokuro@example.jp");
    timer.Fire();
    EXPECT_TRUE(agent.isVisible());
    EXPECT_FALSE(agent.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(agent.windowTitle(), "Glyphveil");
    agent.findChild<QPushButton*>("Cmd(1)")->click();
    EXPECT_FALSE(agent.isVisible());
    EXPECT_EQ(*clipboard.text, "rokuro@example.jp");
}

TEST_F(FrmAgentTest, WithoutANotificationAreaTheUserGetsADesktopNotificationOnce) {
    // A grace time of zero lets the tray check run inside ProcessEventsFor(20). It is set back to
    // 20000 ms at the end because the value is shared.
    FrmAgentSub::SetNoTrayNoticeMilliseconds(0);
    for (const bool trayComesLate : {false, true}) {
        SCOPED_TRACE(trayComesLate ? "a tray comes within the grace time" : "no tray");
        FakeTrayIcon::Log log;
        FakeNotifier notifier;
        FrmAgent agent(settings, &clipboard, &timer);
        agent.Load();
        FrmAgentSub sub(std::make_unique<FakeTrayIcon>(log), &notifier);
        sub.Load(&agent);
        // Availability is set after Load but before events are processed, which imitates a tray
        // appearing within the grace time. That case must bring no notice; without a tray there is
        // exactly one, titled with the program name and naming the quit command.
        log.available = trayComesLate;
        ProcessEventsFor(20);
        if (trayComesLate) {
            EXPECT_TRUE(notifier.notices.isEmpty());
        } else {
            ASSERT_EQ(notifier.notices.size(), 1);
            EXPECT_TRUE(notifier.notices[0].startsWith(QStringLiteral("Glyphveil|")));
            EXPECT_TRUE(notifier.notices[0].contains(QStringLiteral("glyphveil /B --quit")));
        }
        sub.Unload();
    }
    FrmAgentSub::SetNoTrayNoticeMilliseconds(20000);
}

// Calling SetInTray(false) before anything was added removes nothing, and two calls of
// SetInTray(true) add only once. A QVariant holding a QPixmap is ignored, as the unchanged
// cacheKey shows, while a QIcon is taken. Clicks reach MouseDown as (button, id): Right gives (2,
// 0) and Left gives (1, 0).
TEST(cSysTrayTest, AddsOnceRemovesOnlyWhatWasAddedAndTakesOnlyIcons) {
    FakeTrayIcon::Log log;
    cSysTray tray(nullptr, std::make_unique<FakeTrayIcon>(log));
    tray.SetInTray(false);
    EXPECT_EQ(log.removes, 0);
    tray.SetInTray(true);
    tray.SetInTray(true);
    EXPECT_EQ(log.adds, 1);
    EXPECT_TRUE(tray.IconAdded());

    QPixmap bitmap(16, 16);
    bitmap.fill(Qt::red);
    const QIcon before = tray.TrayIcon();
    tray.SetTrayIcon(QVariant::fromValue(bitmap));
    EXPECT_EQ(tray.TrayIcon().cacheKey(), before.cacheKey());
    const QIcon icon(bitmap);
    tray.SetTrayIcon(icon);
    EXPECT_EQ(tray.TrayIcon().cacheKey(), icon.cacheKey());

    std::vector<std::pair<int, int>> downs;
    QObject::connect(&tray, &cSysTray::MouseDown,
                     [&](int button, int id) { downs.emplace_back(button, id); });
    log.click(TrayIcon::Click::Right);
    log.click(TrayIcon::Click::Left);
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}}));

    tray.SetInTray(false);
    EXPECT_EQ(log.removes, 1);
}

}  // namespace
}  // namespace glyphveil::test
