// SPDX-License-Identifier: MIT
#include "agent/agent_platform.h"

namespace glyphveil {
namespace {

// Appended to every no-display message.
const char kWithoutDisplay[] = "; /FE, /E, --check and --encode work without one, see --help";

// Builds the single error line from what was tried. With waylandTried set, waylandAnswered clear
// and xTried set, the result is "cannot open a display: the Wayland display "…" doesn't answer,
// and the X display "…" doesn't answer" followed by kWithoutDisplay.
QString NoDisplay(const QProcessEnvironment& env, bool waylandTried, bool waylandAnswered,
                  bool xTried) {
    QStringList why;
    if (waylandTried) {
        // "wayland-0" is named in the message when WAYLAND_DISPLAY is unset.
        const QString name =
            env.value(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        why << (waylandAnswered
                    ? QStringLiteral(
                          "the Wayland display \"%1\" needs Qt's Wayland platform "
                          "plugin, which is not installed or doesn't load (Debian: qt6-wayland)")
                    : QStringLiteral("the Wayland display \"%1\" doesn't answer"))
                   .arg(name);
    }
    if (xTried)
        why << QStringLiteral("the X display \"%1\" doesn't answer")
                   .arg(env.value(QStringLiteral("DISPLAY")));
    // This happens when neither display was tried, for instance when no display variable is set.
    if (why.isEmpty()) return QStringLiteral("no display") + QLatin1String(kWithoutDisplay);
    return QStringLiteral("cannot open a display: ") + why.join(QStringLiteral(", and ")) +
           QLatin1String(kWithoutDisplay);
}

// agent selects between the agent's rules and the other windows' rules. A probe is called only on
// the branch that needs it, so a silent X server costs its timeout only there.
PlatformChoice Choose(const QProcessEnvironment& env, const DisplayProbes& probes, bool agent) {
    const QString chosen = env.value(QStringLiteral("QT_QPA_PLATFORM"));
    // A session type of "wayland" counts as a Wayland session even without WAYLAND_DISPLAY.
    const bool xNamed = !env.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool waylandNamed = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                              env.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland";

    // The user's own choice stands, once its display is known to open.
    if (chosen.startsWith(u"wayland")) {
        const DisplayProbes::Wayland wayland = probes.wayland();
        // The user's platform stays untouched (empty platform), but the error ends the start when
        // the display or Qt's plugin fails.
        if (!wayland.connects || !probes.qtPluginLoads(QStringLiteral("wayland")))
            return {{}, ClipboardRoad::None, NoDisplay(env, true, wayland.connects, false)};
        return {
            {}, wayland.dataControl ? ClipboardRoad::WaylandDataControl : ClipboardRoad::None, {}};
    }
    if (chosen.startsWith(u"xcb")) {
        if (!xNamed || !probes.xAnswers())
            return {{}, ClipboardRoad::Qt, NoDisplay(env, false, false, xNamed)};
        return {};
    }
    // Any other platform the user named is left alone: no platform change, the Qt road, no error,
    // and no probe called.
    if (!chosen.isEmpty()) return {};

    if (waylandNamed) {
        const DisplayProbes::Wayland wayland = probes.wayland();
        if (wayland.connects) {
            const bool plugin = probes.qtPluginLoads(QStringLiteral("wayland"));
            // The data-control connection does not need Qt's plugin, so without the plugin the
            // windows go to XWayland while the road stays WaylandDataControl.
            if (agent && wayland.dataControl) {
                if (plugin)
                    return {QByteArrayLiteral("wayland"), ClipboardRoad::WaylandDataControl, {}};
                if (xNamed && probes.xAnswers())
                    return {QByteArrayLiteral("xcb"), ClipboardRoad::WaylandDataControl, {}};
            } else if (agent) {
                // A background program sees X11 copies at least through XWayland.
                if (xNamed && probes.xAnswers())
                    return {QByteArrayLiteral("xcb"), ClipboardRoad::XWaylandOnly, {}};
                // With no X, the agent still starts on Wayland but can watch nothing.
                if (plugin) return {QByteArrayLiteral("wayland"), ClipboardRoad::None, {}};
            } else {
                // The other windows prefer Qt's Wayland plugin and fall back to XWayland.
                if (plugin) return {QByteArrayLiteral("wayland"), ClipboardRoad::Qt, {}};
                if (xNamed && probes.xAnswers())
                    return {QByteArrayLiteral("xcb"), ClipboardRoad::Qt, {}};
            }
            // Reached when the Wayland display answers but no platform could be chosen for it.
            return {{}, ClipboardRoad::None, NoDisplay(env, true, true, xNamed)};
        }
        // A Wayland display that is gone (a stale variable): X11 may still open.
        if (xNamed && probes.xAnswers()) return {QByteArrayLiteral("xcb"), ClipboardRoad::Qt, {}};
        return {{}, ClipboardRoad::None, NoDisplay(env, true, false, xNamed)};
    }
    // No Wayland session: plain X11 with Qt's clipboard.
    if (xNamed && probes.xAnswers()) return {QByteArrayLiteral("xcb"), ClipboardRoad::Qt, {}};
    return {{}, ClipboardRoad::None, NoDisplay(env, false, false, xNamed)};
}

// Process-wide; it holds Qt until RememberAgentClipboardRoad is called.
ClipboardRoad rememberedRoad = ClipboardRoad::Qt;

}  // namespace

void RememberAgentClipboardRoad(ClipboardRoad road) { rememberedRoad = road; }
ClipboardRoad RememberedAgentClipboardRoad() { return rememberedRoad; }

// Choose with the agent's rules.
PlatformChoice ChooseAgentPlatform(const QProcessEnvironment& env, const DisplayProbes& probes) {
    return Choose(env, probes, true);
}

// Choose with the rules for the other windows.
PlatformChoice ChooseWindowPlatform(const QProcessEnvironment& env, const DisplayProbes& probes) {
    return Choose(env, probes, false);
}

}  // namespace glyphveil
