// SPDX-License-Identifier: MIT
#include "app/interactive.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "agent/agent_platform.h"
#include "agent/window/agent_run.h"
#include "app/window_links.h"
#include "controls/application_look.h"
#include "platform/gui/display_probe.h"
#include "platform/gui/wayland_clipboard.h"
#include "riskcheck/window/frm_risk_check.h"

namespace glyphveil {
namespace {

// How long a display may take to answer before it counts as none.
constexpr int kDisplayAnswerMs = 3000;

// What the desktop offers, each looked at once and only when asked.
DisplayProbes LookingProbes() {
    auto wayland = std::make_shared<std::optional<DisplayProbes::Wayland>>();
    auto x = std::make_shared<std::optional<bool>>();
    DisplayProbes probes;
    probes.wayland = [wayland] {
        if (!*wayland) {
            const WaylandProbe probe = WaylandClipboard::Probe(kDisplayAnswerMs);
            *wayland = DisplayProbes::Wayland{probe.connects, probe.dataControl};
        }
        return **wayland;
    };
    probes.xAnswers = [x] {
        if (!*x) *x = XDisplayAnswers(kDisplayAnswerMs);
        return **x;
    };
    probes.qtPluginLoads = &QtPlatformPluginLoads;
    return probes;
}

}  // namespace

int RunInteractive(const RunRequest& request, int argc, char** argv) {
    // "/B --quit" ends the running agent: a word over a local socket, no
    // window, so it works without a display (over ssh, from a logout script).
    const bool agentQuit =
        request.kind == RunKind::Agent && argc > 2 && std::strcmp(argv[2], "--quit") == 0;
    if (agentQuit) return RunAgent(argc, argv, true);
    const bool agent = request.kind == RunKind::Agent;
    ClipboardRoad road = ClipboardRoad::Qt;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt aborts (with a hint to reinstall) when it can't open its display; a
    // user who mistyped a switch in a terminal or a script, or whose Qt lacks
    // the Wayland plugin, deserves one line saying why.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const DisplayProbes probes = LookingProbes();
    const PlatformChoice choice =
        agent ? ChooseAgentPlatform(env, probes) : ChooseWindowPlatform(env, probes);
    if (!choice.error.isEmpty()) {
        std::fprintf(stderr, "glyphveil: %s\n", qPrintable(choice.error));
        return 2;
    }
    if (!choice.platform.isEmpty()) qputenv("QT_QPA_PLATFORM", choice.platform);
    road = choice.clipboard;
    // The settings dialog and the launcher tell where the agent can't watch.
    if (!agent) RememberAgentClipboardRoad(ChooseAgentPlatform(env, probes).clipboard);
#endif
    if (agent) return RunAgent(argc, argv, false, road);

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
