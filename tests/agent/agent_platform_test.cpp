// SPDX-License-Identifier: MIT
#include "agent/agent_platform.h"

#include <gtest/gtest.h>

namespace glyphveil::test {
namespace {

// The desktop as the probes find it; counts the looks at X, which may cost
// a timeout.
struct Desktop {
    // The field order matters: each case builds a Desktop by aggregate initialisation in this
    // order (connects, data control, X answers, plugin), and xLooks starts at zero.
    bool waylandConnects = false;
    bool dataControl = false;
    bool xAnswers = false;
    bool waylandPlugin = true;
    // Counts the calls to the xAnswers probe, so a case can check that X was never asked.
    int xLooks = 0;

    // The lambdas capture this, so the Desktop must outlive the returned probes; each test keeps
    // it alive across the choose call.
    DisplayProbes Probes() {
        DisplayProbes probes;
        probes.wayland = [this] { return DisplayProbes::Wayland{waylandConnects, dataControl}; };
        probes.xAnswers = [this] {
            ++xLooks;
            return xAnswers;
        };
        probes.qtPluginLoads = [this](const QString& name) {
            // Only the plugin named "wayland" can be made to fail; any other plugin name always
            // loads.
            return name != u"wayland" || waylandPlugin;
        };
        return probes;
    }
};

TEST(ChooseAgentPlatform, DataControlFirstThenXWaylandAndOneLineWhenNothingOpens) {
    using R = ClipboardRoad;
    // Each case gives the environment (QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY), what the probes
    // report, and the expected platform, clipboard road and whether an error is expected. A string
    // with no characters leaves its variable unset.
    const struct {
        const char* qpa;
        const char* wayland;
        const char* display;
        bool connects, dataControl, xAnswers, plugin;
        const char* platform;
        R road;
        bool error;
        const char* why;
    } cases[] = {
        {"", "", ":0", false, false, true, true, "xcb", R::Qt, false, "X11 session"},
        {"", "wayland-0", ":0", true, true, true, true, "wayland", R::WaylandDataControl, false,
         "sway, KDE"},
        {"", "wayland-0", ":0", true, true, true, false, "xcb", R::WaylandDataControl, false,
         "no Qt Wayland plugin"},
        {"", "wayland-0", "", true, true, false, false, "", R::None, true, "no plugin, no X"},
        {"", "wayland-0", ":0", true, false, true, true, "xcb", R::XWaylandOnly, false, "GNOME"},
        {"", "wayland-0", "", true, false, false, true, "wayland", R::None, false,
         "GNOME without XWayland"},
        {"", "wayland-9", ":0", false, false, true, true, "xcb", R::Qt, false,
         "stale Wayland name"},
        {"", "wayland-9", ":5", false, false, false, true, "", R::None, true, "neither answers"},
        {"", "", ":5", false, false, false, true, "", R::None, true, "X server gone"},
        {"", "", "", false, false, false, true, "", R::None, true, "no display at all"},
        {"wayland", "wayland-0", ":0", true, true, true, true, "", R::WaylandDataControl, false,
         "chosen Wayland"},
        {"wayland", "wayland-0", ":0", true, true, true, false, "", R::None, true,
         "chosen Wayland, no plugin"},
        {"xcb", "wayland-0", ":0", true, true, true, true, "", R::Qt, false, "chosen xcb"},
        {"xcb", "", ":5", false, false, false, true, "", R::Qt, true, "chosen xcb, no server"},
        {"offscreen", "", "", false, false, false, true, "", R::Qt, false, "tests"},
    };
    // A fresh environment and Desktop for each case keep the X look count per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QProcessEnvironment env;
        if (*c.qpa) env.insert("QT_QPA_PLATFORM", c.qpa);
        if (*c.wayland) env.insert("WAYLAND_DISPLAY", c.wayland);
        if (*c.display) env.insert("DISPLAY", c.display);
        Desktop desktop{c.connects, c.dataControl, c.xAnswers, c.plugin};
        const PlatformChoice choice = ChooseAgentPlatform(env, desktop.Probes());
        // The error is empty exactly when the case expects success, and it is printed if the check
        // fails.
        EXPECT_EQ(choice.error.isEmpty(), !c.error) << choice.error.toStdString();
        // A failure must be a single line that points to --encode; platform and road are not
        // checked for these cases.
        if (c.error) {
            EXPECT_FALSE(choice.error.contains(u'\n'));
            EXPECT_TRUE(choice.error.contains("--encode"));
            continue;
        }
        // An empty expected platform means none is forced: the cases that set QT_QPA_PLATFORM
        // expect it back empty.
        EXPECT_EQ(choice.platform, QByteArray(c.platform));
        EXPECT_EQ(choice.clipboard, c.road);
        // Where Wayland settles it, X is never waited for.
        if (QByteArray(c.platform) == "wayland") {
            EXPECT_EQ(desktop.xLooks, 0);
        }
    }
}

// Unlike the agent, windows need no data control: GNOME's Wayland without it still gets "wayland",
// a missing plugin falls back to "xcb", and when neither opens the error quotes both display
// names.
TEST(ChooseWindowPlatform, WindowsTakeWhicheverDisplayOpens) {
    QProcessEnvironment env;
    env.insert("WAYLAND_DISPLAY", "wayland-0");
    env.insert("DISPLAY", ":0");
    Desktop gnome{true, false, true, true};
    EXPECT_EQ(ChooseWindowPlatform(env, gnome.Probes()).platform, "wayland");
    Desktop noPlugin{true, false, true, false};
    EXPECT_EQ(ChooseWindowPlatform(env, noPlugin.Probes()).platform, "xcb");
    Desktop nothing{false, false, false, true};
    const QString error = ChooseWindowPlatform(env, nothing.Probes()).error;
    EXPECT_TRUE(error.contains("\"wayland-0\"") && error.contains("\":0\"")) << error.toStdString();
}

}  // namespace
}  // namespace glyphveil::test
