// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <functional>

namespace glyphveil {

// How the agent reaches the clipboard once it runs.
enum class ClipboardRoad {
    Qt,                  // Qt's clipboard: an X11 session, or the platform the user chose
    WaylandDataControl,  // our own Wayland connection (wlroots compositors, KDE Plasma)
    XWaylandOnly,        // Qt on XWayland in a Wayland session without data-control
                         // (GNOME): copies made in Wayland programs may never be seen
    None,                // a Wayland session with neither: nothing can be watched
};

// What the desktop offers, looked at before Qt starts; each is asked only
// when the choice needs it (an X server that keeps quiet costs a timeout).
struct DisplayProbes {
    struct Wayland {
        bool connects = false;
        bool dataControl = false;
    };
    std::function<Wayland()> wayland;                   // WAYLAND_DISPLAY
    std::function<bool()> xAnswers;                     // DISPLAY
    std::function<bool(const QString&)> qtPluginLoads;  // "wayland", "xcb"
};

struct PlatformChoice {
    QByteArray platform;  // to set as QT_QPA_PLATFORM, "" to leave it alone
    ClipboardRoad clipboard = ClipboardRoad::Qt;
    // Not empty: no display can be opened; this one line says why (exit 2).
    QString error;
};

// Which Qt platform the agent starts on, and its clipboard: on Wayland our
// own data-control connection where the compositor offers it, with the
// windows on Wayland (or XWayland when Qt's Wayland plugin is missing);
// else XWayland, which shows the clipboard of X11 programs at least. A
// QT_QPA_PLATFORM the user set stands.
PlatformChoice ChooseAgentPlatform(const QProcessEnvironment& env, const DisplayProbes& probes);

// The same for the other windows, which only need a display that opens.
PlatformChoice ChooseWindowPlatform(const QProcessEnvironment& env, const DisplayProbes& probes);

// The agent's road on this desktop as the windows' process found it at
// start (Qt until then), for the settings dialog and the launcher.
void RememberAgentClipboardRoad(ClipboardRoad road);
ClipboardRoad RememberedAgentClipboardRoad();

// True where the agent can't see every copy, so the user is told once.
inline bool ClipboardRoadIsPartial(ClipboardRoad road) {
    return road == ClipboardRoad::XWaylandOnly || road == ClipboardRoad::None;
}

}  // namespace glyphveil
