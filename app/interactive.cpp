// SPDX-License-Identifier: MIT
#include "app/interactive.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "agent/window/agent_run.h"
#include "app/window_links.h"
#include "controls/application_look.h"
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

}  // namespace

int RunInteractive(const RunRequest& request, int argc, char** argv) {
    // "/B --quit" ends the running agent: a word over a local socket, no
    // window, so it works without a display (over ssh, from a logout script).
    const bool agentQuit = request.kind == RunKind::Agent && argc > 2 && std::strcmp(argv[2], "--quit") == 0;
    if (agentQuit) return RunAgent(argc, argv, true);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!DisplayAvailable()) {
        std::fputs("glyphveil: no display; /FE, /E and --check work without one, see --help\n", stderr);
        return 2;
    }
#endif
    if (request.kind == RunKind::Agent) return RunAgent(argc, argv, false);

    QApplication app(argc, argv);
    SetUpApplicationLook(app);
    RegisterWindowLinks();
    if (request.kind == RunKind::RiskChecker) {
        // Not blocking: the program ends when the checker closes.
        OpenRiskCheckerOn(request.path);
        return app.exec();
    }
    // The program ends when the last window closes.
    if (request.kind == RunKind::Launcher)
        OpenLauncher();
    else
        OpenMainWindow();
    return app.exec();
}

}  // namespace glyphveil
