// SPDX-License-Identifier: MIT
#include "launcher/frm_menu.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "frame/setting_keys.h"
#include "frame/startup.h"
#include "tests/support/fake_services.h"
#include "tests/support/gui_test_app.h"
#include "tests/support/modal_watch.h"
#include "tests/support/scoped_settings_file.h"

namespace glyphveil::test {
namespace {

// A launcher on the fakes, with a private settings file and program folder,
// whose links record what they were asked to open and how.
class FrmMenuTest : public ::testing::Test {
protected:
    // One call through a launcher link: the name the link recorded, and whether it was opened
    // modally.
    struct Opened {
        QString what;
        bool modal;  // opened with the launcher as owner, the launcher still up
    };

    // programFolder_ ends in '/' so the help file path can be joined by concatenation. The
    // language flag and the installed links are saved here because the tests change both, and
    // TearDown puts them back.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        programFolder_ = folder_.path() + u'/';
        wasJapanese_ = UseJapanese();
        previousLinks_ = CurrentLauncherLinks();
        SetLauncherLinks(RecordingLinks());
    }
    // The launcher is destroyed first. After that, the links and the language go back to what
    // SetUp found, so the next test starts from the same state.
    void TearDown() override {
        launcher_.reset();
        SetLauncherLinks(previousLinks_);
        SetUseJapanese(wasJapanese_);
    }

    // Each link appends to opened_ when it is called. modal is worked out at that moment, so it is
    // true only when the owner passed in is this launcher and the launcher is still shown. A task
    // that hides the launcher or passes no owner records false.
    LauncherLinks RecordingLinks() {
        auto record = [this](const char* what) {
            return [this, what](QWidget* owner) {
                opened_.push_back({QString::fromLatin1(what), owner != nullptr &&
                                                                  owner == launcher_.get() &&
                                                                  launcher_->isVisible()});
            };
        };
        LauncherLinks links;
        links.openTagWizard = record("wizard");
        links.openMainWindow = record("main");
        links.openRiskChecker = record("risk");
        links.openPageEncoding = record("page");
        links.openAbout = record("about");
        links.openVersion = record("version");
        links.openSettings = record("settings");
        return links;
    }

    // Each call replaces and destroys the launcher from the previous call. Pointers found on the
    // old one become invalid.
    FrmMenu& Open() {
        launcher_ = std::make_unique<FrmMenu>(FrmMenu::Setup{programFolder_});
        launcher_->show();
        return *launcher_;
    }
    template <typename T>
    T* Find(const char* name) const {
        T* found = launcher_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* List() const { return Find<QListWidget>("List"); }
    QLabel* Description() const { return Find<QLabel>("Lbl(0)"); }
    // Setting the current row goes through the list's own selection signals, as a click would.
    void Select(int row) {
        List()->setCurrentRow(row);
        ProcessEventsFor(20);  // the about and version dialogs open right after
    }
    // Selecting first makes the double-click land on an item that is already current. The click
    // point is the item's centre in viewport coordinates.
    void DoubleClick(int row) {
        Select(row);
        QListWidgetItem* item = List()->item(row);
        const QRect rect = List()->visualItemRect(item);
        // A press first, as a real double-click starts with one.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
        ProcessEventsFor(20);
    }
    // Cmd(0) is the OK button. Cmd(1), used further down, is Cancel.
    void ClickOk() { QTest::mouseClick(Find<QPushButton>("Cmd(0)"), Qt::LeftButton); }
    QString StoredMenu() const {
        return Settings().ReadINI(SectionOf(SettingKey::NoShowMenu), NameOf(SettingKey::NoShowMenu),
                                  QStringLiteral("<none>"));
    }
    QString StoredLanguage() const {
        return Settings().ReadINI(SectionOf(SettingKey::Language), NameOf(SettingKey::Language),
                                  QStringLiteral("<none>"));
    }
    // Opening the file for writing creates it empty, and it closes at the end of scope. Its
    // presence in the program folder is all the help task checks.
    void PutHelpFile() {
        QFile help(programFolder_ + QStringLiteral("Tessaron.html"));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    }

    // Members are built in the order they are declared, so folder_ has to come before settings_,
    // which reads folder_.path() when it is built.
    InstalledFakes fakes_;
    QTemporaryDir folder_;
    ScopedSettingsFile settings_{folder_.path()};
    QString programFolder_;
    std::unique_ptr<FrmMenu> launcher_;
    std::vector<Opened> opened_;

private:
    // Values from before the test, which TearDown restores.
    bool wasJapanese_ = false;
    LauncherLinks previousLinks_;
};

TEST_F(FrmMenuTest, OpensInJapaneseWithEveryTaskAndTheFirstSelected) {
    // The flag is set to English first, so Japanese afterwards can only come from the launcher,
    // whose language box starts at index 0 when nothing is stored.
    SetUseJapanese(false);
    Open();
    EXPECT_TRUE(UseJapanese());
    EXPECT_EQ(launcher_->windowTitle(), QStringLiteral("実行する作業の選択"));
    const QStringList tasks = {
        "メール送信タグの作成", "任意の文章の変換",   "HTMLリスクチェッカー", "ページ全体の符号化",
        "ヘルプの表示",         "このソフトについて", "バージョン情報",       "設定"};
    ASSERT_EQ(List()->count(), tasks.size());
    for (int i = 0; i < tasks.size(); ++i) EXPECT_EQ(List()->item(i)->text(), tasks[i]);
    // The first task is both current and selected, and described.
    EXPECT_EQ(List()->currentRow(), 0);
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->row(List()->selectedItems().front()), 0);
    EXPECT_EQ(Description()->text(), LoadText(331));
    EXPECT_FALSE(Find<QCheckBox>("Chk")->isChecked());  // the launcher's default is 0
    EXPECT_EQ(Find<QComboBox>("Cbo")->currentIndex(), 0);
}

// Each case opens a new launcher with the list focused and nothing moved yet. Enter alone opens
// row 0. Down then Enter opens row 1. End then Home comes back to row 0.
TEST_F(FrmMenuTest, TheKeyboardStartsFromTheFirstTask) {
    struct Case {
        const char* what;
        std::vector<Qt::Key> keys;
        const char* opened;
    };
    const Case cases[] = {
        {"Enter", {Qt::Key_Return}, "wizard"},
        {"Down, Enter", {Qt::Key_Down, Qt::Key_Return}, "main"},
        {"End, Home, Enter", {Qt::Key_End, Qt::Key_Home, Qt::Key_Return}, "wizard"},
        {"Home, Enter", {Qt::Key_Home, Qt::Key_Return}, "wizard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened_.clear();
        Open();
        // Key clicks only reach the list once the window is active and the list has focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(launcher_.get()));
        ASSERT_EQ(launcher_->focusWidget(), List());
        for (Qt::Key key : c.keys) QTest::keyClick(List(), key);
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_[0].what, QString::fromLatin1(c.opened));
        EXPECT_TRUE(fakes_.messages.boxes.empty());
    }
}

TEST_F(FrmMenuTest, SelectionShowsEachTasksDescription) {
    Open();
    // Description text numbers in row order. The about and version rows, 5 and 6, share text 302.
    const int descriptions[] = {331, 332, 333, 611, 334, 302, 302, 337};
    for (int row = 0; row < 8; ++row) {
        Select(row);
        EXPECT_EQ(Description()->text(), LoadText(descriptions[row])) << row;
    }
}

// Rows 0 to 3 are the work tasks. Each is tried by OK and by double-click, eight launchers in all.
// Each must open its window once, not modally, and hide the launcher.
TEST_F(FrmMenuTest, WorkTasksOpenWithoutBlockingAndCloseTheLauncher) {
    const std::pair<int, const char*> tasks[] = {
        {0, "wizard"}, {1, "main"}, {2, "risk"}, {3, "page"}};
    for (bool byDoubleClick : {false, true}) {
        for (const auto& [row, what] : tasks) {
            opened_.clear();
            Open();
            if (byDoubleClick) {
                DoubleClick(row);
            } else {
                Select(row);
                ClickOk();
            }
            ASSERT_EQ(opened_.size(), 1u) << row;
            EXPECT_EQ(opened_[0].what, QString::fromLatin1(what));
            EXPECT_FALSE(opened_[0].modal);
            EXPECT_FALSE(launcher_->isVisible()) << row;
        }
    }
}

TEST_F(FrmMenuTest, MovingThroughTheListOpensNothingAndEachDialogOpensAgain) {
    Open();
    // Arrowing from the first task to the last and back passes about and
    // version: nothing opens.
    List()->setFocus();
    // Seven steps down from row 0 reach the last row, 7. Seven steps up return to row 0, passing
    // both dialog rows on the way.
    for (int i = 0; i < 7; ++i) QTest::keyClick(List(), Qt::Key_Down);
    for (int i = 0; i < 7; ++i) QTest::keyClick(List(), Qt::Key_Up);
    Select(5);
    Select(6);
    ProcessEventsFor(20);
    EXPECT_TRUE(opened_.empty());

    // Enter, OK and a double-click open the selected dialog, modally, as
    // often as asked; the launcher stays.
    Select(5);
    QTest::keyClick(List(), Qt::Key_Return);
    ClickOk();
    DoubleClick(6);
    QTest::keyClick(List(), Qt::Key_Return);
    const QStringList expected = {"about", "about", "version", "version"};
    ASSERT_EQ(opened_.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(opened_[i].what, expected[i]) << i;
        EXPECT_TRUE(opened_[i].modal) << i;
    }
    EXPECT_TRUE(fakes_.messages.boxes.empty());
    EXPECT_TRUE(launcher_->isVisible());
}

TEST_F(FrmMenuTest, WindowsItOpensLandWhollyOnTheScreen) {
    // The available geometry leaves out desktop panels, and every window below must end up wholly
    // inside it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<QWidget> work;
    QRect dialogFrame;
    LauncherLinks links = RecordingLinks();
    // A work window the desktop would put over the bottom-right corner.
    links.openPageEncoding = [&](QWidget*) {
        work = std::make_unique<QWidget>();
        work->resize(400, 300);
        // The top-left corner is placed 100 px from the right edge and 50 px from the bottom, so
        // the 400x300 window overhangs both edges until it is moved back. The test then waits up
        // to 2000 ms for the move and checks that the size is unchanged.
        work->move(area.right() - 100, area.bottom() - 50);
        work->show();
    };
    // A dialog centred on a launcher at the top-left corner; and one taller
    // than the screen.
    const auto modal = [&](QSize size, QPoint at) {
        return [&, size, at](QWidget* owner) {
            QDialog dialog(owner);
            dialog.resize(size);
            dialog.move(at);
            // After the dialog shows, a 50 ms wait lets its placement settle. Its frame is
            // recorded, and closing it lets exec return.
            WhenModalShown([&](QWidget* shown) {
                QTest::qWait(50);
                dialogFrame = shown->frameGeometry();
                shown->close();
            });
            dialog.exec();
        };
    };
    // The version dialog starts 150 px left of and 80 px above the area. The settings dialog is
    // 200 px taller than the area, so it can only pass if its height is cut to fit.
    links.openVersion = modal({300, 200}, {area.left() - 150, area.top() - 80});
    links.openSettings = modal({300, area.height() + 200}, {area.left() + 10, area.top() + 10});
    SetLauncherLinks(links);

    Open();
    for (int row : {FrmMenu::Version, FrmMenu::Settings}) {
        // A null rect is never contained, so a dialog that fails to show cannot pass on the frame
        // left by the previous row.
        dialogFrame = {};
        Select(row);
        ClickOk();
        EXPECT_TRUE(area.contains(dialogFrame))
            << row << ": " << dialogFrame.x() << "," << dialogFrame.y() << " "
            << dialogFrame.width() << "x" << dialogFrame.height();
    }
    Select(FrmMenu::PageEncoding);
    ClickOk();
    ASSERT_TRUE(work);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(work->frameGeometry()); }, 2000));
    EXPECT_EQ(work->size(), QSize(400, 300));
}

TEST_F(FrmMenuTest, OkWithoutSelectionAsksAndDoubleClickOnNothingDoesNothing) {
    Open();
    // With no selection, the double-click below the last item hits nothing and must stay silent.
    // OK must give exactly one message box and open nothing.
    List()->clearSelection();  // as a Ctrl+click on the selected task does
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {},
                       QPoint(5, List()->viewport()->height() - 2));
    EXPECT_TRUE(fakes_.messages.boxes.empty());
    ClickOk();
    EXPECT_EQ(fakes_.messages.boxes.size(), 1u);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(launcher_->isVisible());
}

// The settings row opens modally both by OK and by double-click, and the launcher stays up after
// each.
TEST_F(FrmMenuTest, SettingsOpenModallyAndTheLauncherStays) {
    Open();
    Select(7);
    ClickOk();
    DoubleClick(7);
    ASSERT_EQ(opened_.size(), 2u);
    for (const Opened& o : opened_) {
        EXPECT_EQ(o.what, QStringLiteral("settings"));
        EXPECT_TRUE(o.modal);
    }
    EXPECT_TRUE(launcher_->isVisible());
}

// Without the help file, the launcher shows message 306 titled 300 and opens nothing. Once the
// file exists, it goes to the opener. When both the opener and starting a program fail, a second
// box shows text 870.
TEST_F(FrmMenuTest, HelpOpensTheDocumentOrSaysItIsMissing) {
    Open();
    Select(4);
    ClickOk();
    ASSERT_EQ(fakes_.messages.boxes.size(), 1u);
    EXPECT_EQ(fakes_.messages.boxes[0].text, LoadText(306));
    EXPECT_EQ(fakes_.messages.boxes[0].title, LoadText(300));
    EXPECT_TRUE(fakes_.opener.opened.isEmpty());

    PutHelpFile();
    DoubleClick(4);
    ASSERT_EQ(fakes_.opener.opened.size(), 1);
    EXPECT_TRUE(fakes_.opener.opened[0].endsWith(QStringLiteral("Tessaron.html")));
    EXPECT_TRUE(launcher_->isVisible());
    // No web browser: a message says why nothing opened.
    fakes_.opener.succeed = false;
    fakes_.programs.startSucceeds = false;
    DoubleClick(4);
    ASSERT_EQ(fakes_.messages.boxes.size(), 2u);
    EXPECT_EQ(fakes_.messages.boxes[1].text, LoadText(870));
}

// Where the desktop shows the clipboard agent no copies, the settings task
// (which holds the agent's switches) says so, with what works instead.
TEST_F(FrmMenuTest, TheSettingsTaskTellsWhenTheDesktopHidesTheClipboardFromTheAgent) {
    LauncherLinks links = RecordingLinks();
    // The agent check always says the desktop hides the clipboard here, so the settings row gets
    // text 1110 after a CRLF. Row 1 afterwards shows only its own text, so the extra belongs to
    // the settings row alone.
    links.agentCantWatch = [] { return true; };
    SetLauncherLinks(links);
    Open();
    Select(7);
    EXPECT_EQ(Description()->text(), LoadText(337) + "\r\n" + LoadText(1110));
    EXPECT_TRUE(Description()->text().contains("glyphveil --encode"));
    Select(1);
    EXPECT_EQ(Description()->text(), LoadText(332));
}

TEST_F(FrmMenuTest, TasksWithoutTheirWindowAreDisabledAndNeverCrash) {
    // The four rows whose links are null are disabled. Double-click, selection and OK on them must
    // open nothing, show the launcher still up, and leave the other four rows enabled.
    LauncherLinks partial = RecordingLinks();
    partial.openTagWizard = nullptr;
    partial.openRiskChecker = nullptr;
    partial.openAbout = nullptr;
    partial.openSettings = nullptr;
    SetLauncherLinks(partial);
    Open();
    for (int row : {0, 2, 5, 7}) {
        EXPECT_FALSE(List()->item(row)->flags() & Qt::ItemIsEnabled) << row;
        DoubleClick(row);
        Select(row);
        ClickOk();
    }
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(launcher_->isVisible());
    for (int row : {1, 3, 4, 6}) EXPECT_TRUE(List()->item(row)->flags() & Qt::ItemIsEnabled) << row;
}

TEST_F(FrmMenuTest, LanguageSwitchRecaptionsAtOnceAndServesTheNextWindow) {
    Open();
    auto* language = Find<QComboBox>("Cbo");
    // Index 1 switches to English at once: the title, the list and the OK button are recaptioned
    // without reopening.
    language->setCurrentIndex(1);
    EXPECT_FALSE(UseJapanese());
    EXPECT_EQ(launcher_->windowTitle(), QStringLiteral("Choice of work to carry out"));
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("Convert Texts"));
    EXPECT_EQ(List()->item(3)->text(), QStringLiteral("Encode Whole Page"));
    EXPECT_EQ(Find<QPushButton>("Cmd(0)")->text(), QStringLiteral("&OK"));
    // The window opened next is captioned in English, without a restart.
    std::optional<QString> captionSeen;
    LauncherLinks links = RecordingLinks();
    // LoadText(120) is read inside the link, so it shows which language the next window is built
    // in.
    links.openMainWindow = [&](QWidget*) { captionSeen = LoadText(120); };
    SetLauncherLinks(links);
    // The new launcher takes its language from the stored choice, so English is expected on the
    // menu, with the language stored as "1".
    Open();
    language = Find<QComboBox>("Cbo");
    language->setCurrentIndex(1);
    Select(1);
    ClickOk();
    ASSERT_TRUE(captionSeen.has_value());
    EXPECT_EQ(*captionSeen, QStringLiteral("&File"));
    EXPECT_EQ(StoredLanguage(), QStringLiteral("1"));

    // The next Open destroys the combo box this pointed to.
    language = nullptr;
    Open();  // the stored choice comes back
    EXPECT_EQ(Find<QComboBox>("Cbo")->currentIndex(), 1);
    EXPECT_EQ(launcher_->windowTitle(), QStringLiteral("Choice of work to carry out"));
    Find<QComboBox>("Cbo")->setCurrentIndex(0);
    EXPECT_TRUE(UseJapanese());
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("任意の文章の変換"));
}

TEST_F(FrmMenuTest, AStoredLanguageOutsideTheListFallsBackToJapanese) {
    // Index 2 is outside the language list, so the launcher falls back to index 0, Japanese.
    ASSERT_TRUE(WriteNumber(SettingKey::Language, 2));
    Open();
    EXPECT_EQ(Find<QComboBox>("Cbo")->currentIndex(), 0);
    EXPECT_TRUE(UseJapanese());
}

TEST_F(FrmMenuTest, EveryWayOutStoresTheBoxAndTheStartUpFollowsIt) {
    // The start-up decision reads the same settings file and is told that no named file exists.
    // With nothing stored yet, a plain start opens the launcher.
    const auto noFile = [](const QString&) { return false; };
    const auto readSetting = [](const QString& section, const QString& key, int fallback) {
        return Settings().ReadInt(section, key, fallback);
    };
    // No settings yet: a plain start opens the launcher.
    EXPECT_EQ(DecideRun({}, readSetting, noFile).kind, RunKind::Launcher);

    enum class Way { Cancel, Escape, CloseBox, Task };
    struct Case {
        Way way;
        bool tick;
        RunKind next;
    };
    // Every way of leaving, Cancel, Escape, the close box and starting a task, stores the box. A
    // ticked box makes the next plain start go to the main window.
    const Case cases[] = {
        {Way::Cancel, true, RunKind::MainWindow},   {Way::Escape, false, RunKind::Launcher},
        {Way::CloseBox, true, RunKind::MainWindow}, {Way::Task, false, RunKind::Launcher},
        {Way::Cancel, false, RunKind::Launcher},
    };
    for (const Case& c : cases) {
        Open();
        auto* box = Find<QCheckBox>("Chk");
        // The box opens with the value the previous case stored, so it is clicked only when that
        // differs from the wanted tick.
        if (box->isChecked() != c.tick) QTest::mouseClick(box, Qt::LeftButton);
        switch (c.way) {
            case Way::Cancel:
                QTest::mouseClick(Find<QPushButton>("Cmd(1)"), Qt::LeftButton);
                break;
            case Way::Escape:
                QTest::keyClick(launcher_.get(), Qt::Key_Escape);
                break;
            case Way::CloseBox:
                launcher_->close();
                break;
            case Way::Task:
                Select(1);
                ClickOk();
                break;
        }
        EXPECT_FALSE(launcher_->isVisible());
        EXPECT_EQ(StoredMenu(), c.tick ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(DecideRun({}, readSetting, noFile).kind, c.next);
    }
}

}  // namespace
}  // namespace glyphveil::test
