// SPDX-License-Identifier: MIT
#include "agent/agent_platform.h"

namespace glyphveil {

AgentPlatformChoice ChooseAgentPlatform(const QProcessEnvironment& env) {
    const QString chosen = env.value(QStringLiteral("QT_QPA_PLATFORM"));
    // The user's own choice stands.
    if (!chosen.isEmpty()) return {QByteArray(), PlatformWatchesClipboard(chosen)};
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         env.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland";
    if (!wayland) return {QByteArray(), true};
    if (!env.value(QStringLiteral("DISPLAY")).isEmpty()) return {QByteArrayLiteral("xcb"), true};
    return {QByteArray(), false};
}

bool PlatformWatchesClipboard(const QString& platformName) {
    return !platformName.startsWith(u"wayland");
}

bool PlatformNotifiesClipboardChanges(const QString& platformName) {
    // X11 (through XFixes) and Windows announce every new clipboard owner.
    return platformName == u"xcb" || platformName == u"windows";
}

}  // namespace glyphveil
