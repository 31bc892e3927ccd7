// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "mainwindow/frm_main.h"
#include "controls/text_box.h"
#include "tests/support/fake_services.h"
#include "tests/support/scoped_settings_file.h"

namespace glyphveil::test {

// A main window on the fakes, with a private settings file and program folder
// (no help document unless the test puts one there), in Japanese.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window, replacing one already open (which is not closed, so
    // its settings are not saved).
    FrmMain& Open();
    // Opens it with decimal output (EncodeType 0) as the active window, so
    // that its menu keys work.
    void OpenActive();
    // Closes it as the user would, which saves its settings.
    void CloseWindow();

    template <typename T>
    T* Find(const QString& name) const {
        T* found = window_ ? window_->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << "no " << name.toStdString();
        return found;
    }
    QPlainTextEdit* Text1() const { return Find<QPlainTextEdit>(QStringLiteral("Text1")); }
    QPlainTextEdit* Text2() const { return Find<QPlainTextEdit>(QStringLiteral("Text2")); }
    QPlainTextEdit* NoScript() const { return Find<QPlainTextEdit>(QStringLiteral("txtNoScript")); }
    QCheckBox* Check(int i) const;
    QPushButton* Cmd(int i) const;
    QComboBox* Combo() const { return Find<QComboBox>(QStringLiteral("Combo")); }
    QComboBox* CboCode() const { return Find<QComboBox>(QStringLiteral("CboCode")); }
    QWidget* Frame() const { return Find<QWidget>(QStringLiteral("NoScriptFrame")); }
    QPushButton* CmdNoScript() const { return Find<QPushButton>(QStringLiteral("CmdNoScript")); }
    QLabel* Status() const { return Find<QLabel>(QStringLiteral("lbl(3)")); }
    QAction* Item(const QString& name) const { return Find<QAction>(name); }

    // Writes Setting.Main keys before the window opens.
    void Store(const QString& key, const QString& value);
    QString Stored(const QString& key) const;

    // The user clicks the check box (runs its reaction like a mouse click).
    static void Click(QAbstractButton* button);
    // Waits until a file being read for the source box is in it (files are
    // read off the window's thread).
    void WaitForSource() const;
    // Types ASCII text into a box, key by key.
    static void Type(QWidget* box, const QString& ascii);

    // Runs fn as soon as a modal dialog is up (to answer it); a dialog still
    // open after a few seconds is rejected, so a test can never hang on one.
    static void WhenModalShown(std::function<void(QWidget* dialog)> fn);

    InstalledFakes fakes_;
    QTemporaryDir folder_;
    ScopedSettingsFile settings_{folder_.path()};
    QString programFolder_;  // with '/'
    std::unique_ptr<FrmMain> window_;

private:
    bool wasJapanese_ = false;
};

}  // namespace glyphveil::test
