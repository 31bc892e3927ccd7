// SPDX-License-Identifier: MIT
#include "agent/agent_platform.h"

#include <gtest/gtest.h>

namespace glyphveil::test {
namespace {

TEST(ChooseAgentPlatform, PrefersXWaylandOnWayland) {
    const struct {
        const char* qpa;
        const char* wayland;
        const char* session;
        const char* display;
        const char* platform;
        bool watchable;
    } cases[] = {
        {"", "", "x11", ":0", "", true},            // X11 session: as it is
        {"", "wayland-0", "wayland", ":0", "xcb", true},
        {"", "", "wayland", ":1", "xcb", true},
        {"", "wayland-0", "wayland", "", "", false},  // no XWayland
        {"wayland", "wayland-0", "wayland", ":0", "", false},  // the user's choice stands
        {"xcb", "wayland-0", "wayland", ":0", "", true},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env;
        if (*c.qpa) env.insert("QT_QPA_PLATFORM", c.qpa);
        if (*c.wayland) env.insert("WAYLAND_DISPLAY", c.wayland);
        if (*c.session) env.insert("XDG_SESSION_TYPE", c.session);
        if (*c.display) env.insert("DISPLAY", c.display);
        const AgentPlatformChoice choice = ChooseAgentPlatform(env);
        EXPECT_EQ(choice.platform, QByteArray(c.platform)) << c.wayland << c.display;
        EXPECT_EQ(choice.clipboardWatchable, c.watchable) << c.wayland << c.display;
    }
    EXPECT_TRUE(PlatformNotifiesClipboardChanges("xcb"));
    EXPECT_FALSE(PlatformNotifiesClipboardChanges("offscreen"));
}

}  // namespace
}  // namespace glyphveil::test
