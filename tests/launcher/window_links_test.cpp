// SPDX-License-Identifier: MIT
// The links start-up registers: every main-window menu item and launcher
// task whose window exists opens it, modal or not as each place needs.
#include "app/window_links.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "launcher/frm_menu.h"
#include "launcher/launcher_links.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/main_window_links.h"
#include "tests/support/fake_services.h"
#include "tests/support/gui_test_app.h"
#include "tests/support/modal_watch.h"
#include "tests/support/scoped_settings_file.h"

namespace glyphveil::test {
namespace {

// SetUp saves the language and the current main-window and launcher links, then
// RegisterWindowLinks installs the real ones. TearDown closes every top-level window, runs events
// so deferred deletes happen, and only then restores the saved links and language.
class WindowLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary folder that failed to be created would send the settings file to an unusable
        // path, so the test stops here.
        ASSERT_TRUE(folder_.isValid());
        wasJapanese_ = UseJapanese();
        previousMain_ = CurrentMainWindowLinks();
        previousLauncher_ = CurrentLauncherLinks();
        RegisterWindowLinks();
    }
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        ProcessEventsFor(20);  // deferred deletes
        SetMainWindowLinks(previousMain_);
        SetLauncherLinks(previousLauncher_);
        SetUseJapanese(wasJapanese_);
    }

    // The visible top-level windows of a class (by objectName).
    static QList<QWidget*> Showing(const char* name) {
        QList<QWidget*> found;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->objectName() == QLatin1String(name)) found << window;
        return found;
    }
    static QAction* Item(QWidget* window, const char* name) {
        auto* item = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // Chooses a launcher task by double-click.
    static void StartTask(QWidget* launcher, int row) {
        auto* list = launcher->findChild<QListWidget*>(QStringLiteral("List"));
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    InstalledFakes fakes_;
    QTemporaryDir folder_;
    // Declared after folder_, so folder_ is constructed first and its path is ready when this
    // member takes it.
    ScopedSettingsFile settings_{folder_.path()};

private:
    bool wasJapanese_ = false;
    MainWindowLinks previousMain_;
    LauncherLinks previousLauncher_;
};

// Both menu items must open their window modally. ExpectModalAndClose is armed before each
// trigger() and afterwards seen must hold the modal window's objectName. The main window stays
// visible throughout.
TEST_F(WindowLinksTest, MainWindowMenusOpenPageEncodingAndVersionModally) {
    OpenMainWindow();
    ASSERT_EQ(Showing("FrmMain").size(), 1);
    QWidget* main = Showing("FrmMain").front();
    for (const char* name : {"CFile(0)", "CFile(7)", "CHelp(3)"})
        EXPECT_TRUE(Item(main, name)->isEnabled()) << name;

    // Pairs each menu item with the objectName of the modal window it must open.
    const std::pair<const char*, const char*> items[] = {{"CFile(7)", "FrmFileEncrypt"},
                                                         {"CHelp(3)", "Frmver"}};
    for (const auto& [item, window] : items) {
        QString seen;
        ExpectModalAndClose(&seen);
        Item(main, item)->trigger();
        EXPECT_EQ(seen, QString::fromLatin1(window)) << item;
        EXPECT_TRUE(main->isVisible());
    }
}

TEST_F(WindowLinksTest, BackToTheLauncherAndOnToTheMainWindowAgain) {
    OpenMainWindow();
    // "CFile(0)" must hide the main window and show the launcher. Choosing the MainWindow task
    // then swaps them back, and no modal window may remain.
    Item(Showing("FrmMain").front(), "CFile(0)")->trigger();
    // The switch finishes only after queued events run, so the checks come after a short event
    // pass.
    ProcessEventsFor(20);
    EXPECT_TRUE(Showing("FrmMain").isEmpty());
    ASSERT_EQ(Showing("FrmMenu").size(), 1);

    StartTask(Showing("FrmMenu").front(), FrmMenu::MainWindow);
    ProcessEventsFor(20);
    EXPECT_TRUE(Showing("FrmMenu").isEmpty());
    ASSERT_EQ(Showing("FrmMain").size(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Selecting the version row opens nothing. Return opens the version dialog modally, and does so
// again after it was closed. The page-encoding task opens a non-modal window and hides the
// launcher.
TEST_F(WindowLinksTest, LauncherOpensPageEncodingWithoutBlockingAndVersionModally) {
    OpenLauncher();
    QWidget* launcher = Showing("FrmMenu").front();
    auto* list = launcher->findChild<QListWidget*>(QStringLiteral("List"));
    // Selecting the version task opens nothing; Enter opens the dialog, and
    // again once it was closed.
    list->setCurrentRow(FrmMenu::Version);
    ProcessEventsFor(20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Two rounds show that a closed version dialog can be opened again from the same list.
    for (int round = 0; round < 2; ++round) {
        QString seen;
        ExpectModalAndClose(&seen);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(seen, QStringLiteral("Frmver")) << round;
        EXPECT_TRUE(launcher->isVisible());
    }

    StartTask(launcher, FrmMenu::PageEncoding);
    ProcessEventsFor(20);
    ASSERT_EQ(Showing("FrmFileEncrypt").size(), 1);
    EXPECT_FALSE(Showing("FrmFileEncrypt").front()->isModal());
    EXPECT_TRUE(Showing("FrmMenu").isEmpty());
}

}  // namespace
}  // namespace glyphveil::test
