// SPDX-License-Identifier: MIT
#include "main_window_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "controls/form_setup.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "tests/support/modal_watch.h"

namespace glyphveil::test {

// The temporary folder serves as the program folder, and a trailing '/' is added to its path. The
// current language is saved so TearDown can restore it after this test forces Japanese.
void MainWindowTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    programFolder_ = folder_.path() + u'/';
    wasJapanese_ = UseJapanese();
    SetUseJapanese(true);
}

void MainWindowTest::TearDown() {
    // The window is destroyed before the language is restored, so it never outlives the test.
    window_.reset();
    SetUseJapanese(wasJapanese_);
}

FrmMain& MainWindowTest::Open() {
    window_.reset();  // without closing: a test that wants the save step closes first
    FrmMain::Setup setup;
    setup.programFolder = programFolder_;
    window_ = std::make_unique<FrmMain>(setup);
    window_->show();
    return *window_;
}

void MainWindowTest::OpenActive() {
    Store(QStringLiteral("EncodeType"), QStringLiteral("0"));
    Open();
    // The window is made active and the test waits for it, so menu shortcuts reach it. The test
    // fails if activation never happens.
    QApplication::setActiveWindow(window_.get());
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

void MainWindowTest::CloseWindow() {
    ASSERT_TRUE(window_);
    // close() runs the window's close handling, which writes the settings, before the window is
    // destroyed.
    window_->close();
    window_.reset();
}

QCheckBox* MainWindowTest::Check(int i) const {
    return Find<QCheckBox>(ArrayName(QStringLiteral("Check"), i));
}

QPushButton* MainWindowTest::Cmd(int i) const {
    return Find<QPushButton>(ArrayName(QStringLiteral("Cmd"), i));
}

void MainWindowTest::Store(const QString& key, const QString& value) {
    // A failed write fails the test at once. Without this, the window would open on defaults and
    // the test would check the wrong values.
    ASSERT_TRUE(Settings().WriteINI(QString::fromLatin1(setting::kMain), key, value));
}

QString MainWindowTest::Stored(const QString& key) const {
    return Settings().ReadINI(QString::fromLatin1(setting::kMain), key, QStringLiteral("<none>"));
}

void MainWindowTest::Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    // A real mouse click, unlike setChecked, runs the box's reaction, such as Check(0) clearing
    // Check(1).
    QTest::mouseClick(button, Qt::LeftButton);
}

void MainWindowTest::WaitForSource() const {
    // This polls for up to 60000 ms, treating Text1 as loaded once it is writable again.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Text1()->isReadOnly(); }, 60000));
}

void MainWindowTest::Type(QWidget* box, const QString& ascii) {
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, ascii);
}

void MainWindowTest::WhenModalShown(std::function<void(QWidget* dialog)> fn) {
    test::WhenModalShown(std::move(fn));
}

}  // namespace glyphveil::test
