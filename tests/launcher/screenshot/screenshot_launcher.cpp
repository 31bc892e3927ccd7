// SPDX-License-Identifier: MIT
// glyphveil_launcher_screenshot ja|en FOLDER: saves FOLDER/launcher-<lang>.png
// (the page-encoding task selected), FOLDER/page-encoding-<lang>.png (a page
// and its destination filled in), FOLDER/version-<lang>.png,
// FOLDER/about-<lang>.png and FOLDER/settings-<lang>.png.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "about/frm_tutrial.h"
#include "agent/window/frm_setting.h"
#include "controls/application_look.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "frame/setting_keys.h"
#include "launcher/frm_menu.h"
#include "launcher/frm_ver.h"
#include "pageencode/window/frm_file_encrypt.h"
#include "tests/support/screenshot_tool.h"

namespace {

using namespace glyphveil;
using screenshot::Save;

}  // namespace

// Needs exactly two arguments: "ja" or "en", then an output folder. Anything else prints the usage
// line and returns 2. Otherwise it returns 0 only if every screenshot was saved, and 1 if any save
// failed.
int main(int argc, char** argv) {
    screenshot::ToolName() = "glyphveil_launcher_screenshot";
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 || (args[1] != u"ja" && args[1] != u"en")) {
        std::fputs("usage: glyphveil_launcher_screenshot ja|en FOLDER\n", stderr);
        return 2;
    }
    const bool japanese = args[1] == u"ja";
    // The folder is made absolute and created along with any missing parents, so the file names
    // built below point into it.
    const QString folder = QDir(args[2]).absolutePath();
    QDir().mkpath(folder);

    // A private settings file holding only the language.
    QTemporaryDir settingsFolder;
    // The settings file sits inside the temporary folder, which is removed when main returns.
    // Language 0 selects Japanese and 1 selects English.
    Settings().INIFilename = settingsFolder.filePath(QStringLiteral("glyphveil.ini"));
    WriteNumber(SettingKey::Language, japanese ? 0 : 1);
    SetUpApplicationLook(app);
    // Every task enabled, as in the finished program.
    LauncherLinks links;
    // No-op handlers make every launcher task count as available, yet choosing one opens nothing
    // while the screenshots are taken.
    const auto none = [](QWidget*) {};
    links.openTagWizard = links.openMainWindow = links.openRiskChecker = none;
    links.openPageEncoding = links.openAbout = links.openVersion = links.openSettings = none;
    SetLauncherLinks(links);

    // Results are combined with &=, so one failed save still lets the remaining screenshots be
    // taken and then makes the exit code 1.
    bool ok = true;
    {
        // Each window lives in its own block, so it is destroyed before the next one is built and
        // is never captured in another window's image.
        FrmMenu launcher;
        launcher.show();
        // Selects the page-encoding row, so the launcher image shows that task highlighted.
        launcher.findChild<QListWidget*>(QStringLiteral("List"))
            ->setCurrentRow(FrmMenu::PageEncoding);
        ok &= Save(&launcher, folder + QStringLiteral("/launcher-%1.png").arg(args[1]));
    }
    {
        FrmFileEncrypt window;
        window.show();
        // Sample source and destination paths, so the image shows a filled-in page rather than
        // empty fields.
        window.findChild<QLineEdit*>(QStringLiteral("txtOrgFile"))
            ->setText(QStringLiteral("/home/user/www/contact.html"));
        window.findChild<QLineEdit*>(QStringLiteral("txtNewFile"))
            ->setText(QStringLiteral("contact-encoded.html"));
        ok &= Save(&window, folder + QStringLiteral("/page-encoding-%1.png").arg(args[1]));
    }
    {
        Frmver version;
        version.show();
        ok &= Save(&version, folder + QStringLiteral("/version-%1.png").arg(args[1]));
    }
    {
        FrmTutrial about;
        about.show();
        ok &= Save(&about, folder + QStringLiteral("/about-%1.png").arg(args[1]));
    }
    {
        FrmSetting settings;
        settings.show();
        ok &= Save(&settings, folder + QStringLiteral("/settings-%1.png").arg(args[1]));
    }
    return ok ? 0 : 1;
}
