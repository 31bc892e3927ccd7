// SPDX-License-Identifier: MIT
// glyphveil_risk_check_screenshot ja|en FOLDER: saves
// FOLDER/risk-checker-scan-<lang>.png (the scan result of a sample page) and
// FOLDER/risk-checker-done-<lang>.png (the completion page with the check of
// the written file).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "controls/application_look.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "riskcheck/window/frm_risk_check.h"
#include "tests/support/screenshot_tool.h"

namespace {

using namespace glyphveil;
using screenshot::Find;
using screenshot::Save;
using screenshot::Settle;

// Clicks Next and waits for a scan or fix it starts.
void Next(FrmRiskCheck& window) {
    // Cmd(1) is the Next button. Busy is polled every 10 ms until a scan or fix started by the
    // click ends. The extra 50 ms settle lets the new page paint before any screenshot.
    Find<QPushButton>(&window, "Cmd(1)")->click();
    while (window.Busy()) Settle(10);
    Settle(50);
}

}  // namespace

int main(int argc, char** argv) {
    screenshot::ToolName() = "glyphveil_risk_check_screenshot";
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // Exactly two arguments are accepted, and the language must be ja or en. Bad usage exits with
    // 2, apart from 1, which means a failed run.
    if (args.size() != 3 || (args[1] != u"ja" && args[1] != u"en")) {
        std::fputs("usage: glyphveil_risk_check_screenshot ja|en FOLDER\n", stderr);
        return 2;
    }
    SetUseJapanese(args[1] == u"ja");
    const QString folder = QDir(args[2]).absolutePath();
    const QString lang = args[1];
    QDir().mkpath(folder);
    // The settings file is pointed inside the temporary folder, which QTemporaryDir removes when
    // work is destroyed at exit.
    QTemporaryDir work;
    Settings().INIFilename = work.filePath(QStringLiteral("glyphveil.ini"));
    SetUpApplicationLook(app);

    // The sample page is UTF-8 with CRLF line ends. It holds three addresses and an image name
    // that also contains @.
    const QString page = work.filePath(QStringLiteral("contact.html"));
    QFile file(page);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(
        "<html><head><meta charset=\"utf-8\"><title>お問い合わせ</title></head><body>\r\n"
        "<p>ご質問は <a href=\"mailto:info@example.jp\">info@example.jp</a> まで。</p>\r\n"
        "<p>採用担当: saiyou@example.co.jp, 営業: eigyou@example.co.jp.</p>\r\n"
        "<img src=\"logo@2x.png\" alt=\"\">\r\n</body></html>\r\n");
    file.close();

    FrmRiskCheck window;
    window.show();
    // With the file box already filled, the first Next moves from Welcome to File and the second
    // scans, leaving the result page for the first screenshot.
    window.SetFileName(page);
    Next(window);
    Next(window);
    if (!Save(&window, folder + QStringLiteral("/risk-checker-scan-%1.png").arg(lang))) return 1;
    // This Next reaches Destination. After the path and name are filled, three more presses pass
    // Method, Summary and Fixing.
    Next(window);
    Find<QLineEdit>(&window, "TxtSavePath")->setText(work.path());
    Find<QLineEdit>(&window, "TxtSaveName")->setText(QStringLiteral("contact-safe.html"));
    Next(window);
    Next(window);
    Next(window);
    // Page 8 is the completion page. Any other page means the fix stopped early, so no second
    // screenshot is saved.
    if (window.CurrentPage() != 8) {
        std::fputs("glyphveil_risk_check_screenshot: the fix did not reach the completion page\n",
                   stderr);
        return 1;
    }
    // Exits 0 only when the second image was written.
    return Save(&window, folder + QStringLiteral("/risk-checker-done-%1.png").arg(lang)) ? 0 : 1;
}
