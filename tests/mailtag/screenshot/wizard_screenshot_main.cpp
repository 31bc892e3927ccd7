// SPDX-License-Identifier: MIT
// glyphveil_wizard_screenshot ja|en FOLDER: saves FOLDER/tag-wizard-first-<lang>.png
// (the welcome page) and FOLDER/tag-wizard-result-<lang>.png (a tag made with
// JavaScript plus mixed code, copied).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "controls/application_look.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "mailtag/frm_cre_ma.h"
#include "tests/support/screenshot_tool.h"

namespace {

using namespace glyphveil;
using screenshot::Find;
using screenshot::Save;
using screenshot::Settle;

}  // namespace

int main(int argc, char** argv) {
    screenshot::ToolName() = "glyphveil_wizard_screenshot";
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 || (args[1] != u"ja" && args[1] != u"en")) {
        std::fputs("usage: glyphveil_wizard_screenshot ja|en FOLDER\n", stderr);
        return 2;
    }
    SetUseJapanese(args[1] == u"ja");
    const QString folder = QDir(args[2]).absolutePath();
    const QString lang = args[1];
    QDir().mkpath(folder);

    // A private settings file: the defaults of a first start, nothing kept.
    QTemporaryDir settingsFolder;
    Settings().INIFilename = settingsFolder.filePath(QStringLiteral("glyphveil.ini"));
    SetUpApplicationLook(app);

    FrmCreMA wizard;
    wizard.show();
    if (!Save(&wizard, folder + QStringLiteral("/tag-wizard-first-%1.png").arg(lang))) return 1;

    auto* next = Find<QPushButton>(&wizard, "Cmd(1)");
    next->click();  // to the output page: show the tag
    next->click();  // to the address page
    Find<QLineEdit>(&wizard, "Txt02")->setText(QStringLiteral("info@example.jp"));
    next->click();  // to the output types
    Find<QComboBox>(&wizard, "Combo")->setCurrentIndex(4);
    next->click();  // to the styles: show the address
    next->click();  // to the ready page
    next->click();  // create
    if (wizard.PageIndex() != 8) {
        std::fputs("glyphveil_wizard_screenshot: the wizard did not finish\n", stderr);
        return 1;
    }
    Find<QPushButton>(&wizard, "Cmd07(0)")->click();
    if (!Save(&wizard, folder + QStringLiteral("/tag-wizard-result-%1.png").arg(lang))) return 1;
    wizard.done(0);
    return 0;
}
