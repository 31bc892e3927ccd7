// SPDX-License-Identifier: MIT
// glyphveil_screenshot ja|en FOLDER: saves FOLDER/main-window-<lang>.png (a
// converted result, copied), FOLDER/no-script-frame-<lang>.png (a JavaScript
// type with the no-script frame open) and FOLDER/mail-tag-dialog-<lang>.png
// (the detailed mail-send tag dialog, filled in).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include <QLineEdit>

#include "controls/application_look.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "mailtag/frm_mail_addr.h"
#include "mainwindow/frm_main.h"
#include "tests/support/screenshot_tool.h"

namespace {

using namespace glyphveil;
using screenshot::Find;
using screenshot::Save;
using screenshot::Settle;

}  // namespace

int main(int argc, char** argv) {
    screenshot::ToolName() = "glyphveil_screenshot";
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // Exactly a language and a folder are accepted. The program exits with 2 on a usage error and
    // with 1 when a picture cannot be saved.
    if (args.size() != 3 || (args[1] != u"ja" && args[1] != u"en")) {
        std::fputs("usage: glyphveil_screenshot ja|en FOLDER\n", stderr);
        return 2;
    }
    const bool japanese = args[1] == u"ja";
    // The folder is made absolute and created with any missing parents before the first save.
    const QString folder = QDir(args[2]).absolutePath();
    QDir().mkpath(folder);

    // A private settings file: the defaults of a first start.
    QTemporaryDir settingsFolder;
    // The settings file lives in a temporary folder that is removed when main returns, so the
    // window opens on first-start defaults.
    Settings().INIFilename = settingsFolder.filePath(QStringLiteral("glyphveil.ini"));
    SetUseJapanese(japanese);
    SetUpApplicationLook(app);

    FrmMain window;
    window.show();
    Find<QPlainTextEdit>(&window, "Text1")
        ->setPlainText(japanese ? QStringLiteral("お問い合わせ: info@example.jp\r\n担当 山田")
                                : QStringLiteral("Contact: info@example.jp\r\nOffice: Tokyo"));
    // Cmd(0), Start Conversion, fills the result box before Cmd(2) is clicked and the first
    // picture is saved.
    Find<QPushButton>(&window, "Cmd(0)")->click();
    Find<QPushButton>(&window, "Cmd(2)")->click();
    const QString suffix = japanese ? QStringLiteral("-ja.png") : QStringLiteral("-en.png");
    if (!Save(&window, folder + QStringLiteral("/main-window") + suffix)) return 1;

    // Output type 3 is one of the types that enable the no-script button. The button click opens
    // the frame that the second picture shows.
    Find<QComboBox>(&window, "Combo")->setCurrentIndex(3);
    Find<QPushButton>(&window, "CmdNoScript")->click();
    Find<QPlainTextEdit>(&window, "txtNoScript")
        ->setPlainText(
            japanese ? QStringLiteral("メールアドレスは JavaScript を有効にすると表示されます。")
                     : QStringLiteral("Turn on JavaScript to see the address."));
    if (!Save(&window, folder + QStringLiteral("/no-script-frame") + suffix)) return 1;

    FrmMailAddr dialog(&window);
    // Making the dialog non-modal lets show() return at once, so the program can fill it in and
    // save it without waiting for it to close.
    dialog.setModal(false);
    dialog.show();
    Find<QLineEdit>(&dialog, "txtSendAddr")->setText(QStringLiteral("info@example.jp"));
    Find<QLineEdit>(&dialog, "txtShowText")
        ->setText(japanese ? QStringLiteral("お問い合わせ") : QStringLiteral("Contact us"));
    if (!Save(&dialog, folder + QStringLiteral("/mail-tag-dialog") + suffix)) return 1;
    // The dialog is closed before its parent window.
    dialog.close();
    window.close();
    return 0;
}
