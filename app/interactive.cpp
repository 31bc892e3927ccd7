// SPDX-License-Identifier: MIT
#include "app/interactive.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "agent/window/agent_run.h"
#include "agent/window/frm_setting.h"
#include "controls/application_look.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/main_window_links.h"

namespace glyphveil {
namespace {

// Qt aborts (with a hint to reinstall) when it finds no display; a user who
// mistyped a switch in a terminal or a script deserves one line saying why.
bool DisplayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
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
    if (request.kind == RunKind::RiskChecker)
        std::fputs("glyphveil: the HTML risk checker is not available in this build yet; "
                   "opening the main window\n",
                   stderr);

    QApplication app(argc, argv);
    SetUpApplicationLook(app);
    MainWindowLinks links = CurrentMainWindowLinks();
    links.openSettings = &OpenSettingsDialog;
    SetMainWindowLinks(links);
    // The main window also stands in for the task launcher until that exists;
    // the program ends when the last window closes.
    auto* window = new FrmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}

}  // namespace glyphveil
