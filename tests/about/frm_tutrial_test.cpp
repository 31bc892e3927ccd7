// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "about/frm_tutrial.h"
#include "controls/text_box.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"

namespace glyphveil {
namespace {

TEST(FrmTutrialTest, ShowsTheFixedTextReadOnlyAndWritesNoSettings) {
    QTemporaryDir folder;
    // The settings file is pointed into a temporary folder, so the later existence check sees only
    // what this dialog writes; the old name is restored at the end.
    const QString previousIni = Settings().INIFilename;
    Settings().INIFilename = folder.filePath(QStringLiteral("glyphveil.ini"));
    const bool wasJapanese = UseJapanese();
    SetUseJapanese(true);  // the checks below read the Japanese text

    // Each pass opens a fresh dialog and closes it one way: Enter, Esc, or clicking OK.
    const int keys[] = {Qt::Key_Return, Qt::Key_Escape, 0};  // 0: the button itself
    for (int key : keys) {
        FrmTutrial dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("このソフトについて"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbl"))->text(),
                  QStringLiteral("このソフトについて"));
        auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Txt"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(BoxText(text), TutorialText());
        const QStringList lines = TutorialText().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 12);  // eleven lines, each ended by a break
        EXPECT_TRUE(lines[3].isEmpty());
        EXPECT_EQ(lines[10], QStringLiteral("もしわからない事がありましたら、ヘルプファイル "
                                            "(Tessaron.html)もご覧ください。"));
        // Typing and pasting change nothing; selecting works.
        EXPECT_TRUE(text->isReadOnly());
        text->setFocus();
        // Typed keys go to the viewport, where the edit takes keyboard input.
        QTest::keyClicks(text->viewport(), QStringLiteral("xyz"));
        QTest::keyClick(text->viewport(), Qt::Key_Delete);
        EXPECT_EQ(BoxText(text), TutorialText());
        text->selectAll();
        EXPECT_TRUE(text->textCursor().hasSelection());
        EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);

        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Cmd(0)"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK(&O)"));
        EXPECT_TRUE(ok->isDefault());
        // Nonzero keys are sent to the dialog; zero means a click on OK.
        if (key)
            QTest::keyClick(&dialog, static_cast<Qt::Key>(key));
        else
            ok->click();
        EXPECT_FALSE(dialog.isVisible()) << key;
    }
    // A dialog that saved any setting would have created the file in the temporary folder.
    EXPECT_FALSE(QFile::exists(Settings().INIFilename)) << "the dialog wrote a setting";
    Settings().INIFilename = previousIni;
    SetUseJapanese(wasJapanese);
}

TEST(FrmTutrialTest, ShowAboutDialogIsModalOverItsOwner) {
    QWidget owner;
    owner.show();
    bool sawIt = false;
    // A zero-delay timer runs only once ShowAboutDialog's modal loop is processing events, so the
    // dialog can be inspected and closed while the call blocks.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmTutrial*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        sawIt = true;
        EXPECT_EQ(dialog->parentWidget(), &owner);
        dialog->findChild<QPushButton*>(QStringLiteral("Cmd(0)"))->click();
    });
    // After 5 seconds the guard closes any modal window, so a dialog that never closes fails the
    // test instead of hanging it.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
    });
    guard.start(5000);
    ShowAboutDialog(&owner);
    EXPECT_TRUE(sawIt);
    // Once the call returns, no FrmTutrial is left among the owner's children.
    EXPECT_TRUE(owner.findChildren<FrmTutrial*>().isEmpty());
}

}  // namespace
}  // namespace glyphveil
