// SPDX-License-Identifier: MIT
#include "app/interactive.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "agent/window/agent_run.h"
#include "agent/window/frm_setting.h"
#include "controls/application_look.h"
#include "mailtag/open_tag_wizard.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/main_window_links.h"
#include "riskcheck/window/frm_risk_check.h"

namespace glyphveil {
namespace {

// Qt aborts (with a hint to reinstall) when it finds no display; a user who
// mistyped a switch in a terminal or a script deserves one line saying why.
bool DisplayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// The windows the main window's menus open; the main window itself knows
// none of them.
void RegisterWindowLinks() {
    MainWindowLinks links = CurrentMainWindowLinks();
    links.openRiskChecker = &OpenRiskCheckerModal;
    links.openTagWizard = [](QWidget* owner) { OpenTagWizard(owner, true); };
    links.openSettings = &OpenSettingsDialog;
    SetMainWindowLinks(links);
}

}  // namespace

int RunInteractive(const RunRequest& request, int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!DisplayAvailable()) {
        std::fputs("glyphveil: no display; batch switches are /FE and /E, see --help\n", stderr);
        return 2;
    }
#endif
    if (request.kind == RunKind::Agent) {
        // "/B --quit" ends the running agent.
        const bool quit = argc > 2 && std::strcmp(argv[2], "--quit") == 0;
        return RunAgent(argc, argv, quit);
    }

    QApplication app(argc, argv);
    SetUpApplicationLook(app);
    RegisterWindowLinks();
    if (request.kind == RunKind::RiskChecker) {
        // Not blocking: the program ends when the checker closes.
        OpenRiskCheckerOn(request.path);
        return app.exec();
    }
    // The main window also stands in for the task launcher until that exists;
    // the program ends when the last window closes.
    auto* window = new FrmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}

}  // namespace glyphveil
