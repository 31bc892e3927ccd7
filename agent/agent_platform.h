// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QProcessEnvironment>

namespace glyphveil {

// Which Qt platform the agent starts on. A Wayland compositor shows the
// clipboard only to the program the user is typing in, so the agent prefers
// XWayland (xcb), where a background program can watch it.
struct AgentPlatformChoice {
    QByteArray platform;      // to set as QT_QPA_PLATFORM, "" to leave it alone
    bool clipboardWatchable;  // false: tell the user once that copies can't be seen
};

AgentPlatformChoice ChooseAgentPlatform(const QProcessEnvironment& env);

// After start: false on a platform whose clipboard a background program
// can't watch.
bool PlatformWatchesClipboard(const QString& platformName);

// True where the platform tells programs when the clipboard changes, so a
// tick need not read the clipboard without such a notice.
bool PlatformNotifiesClipboardChanges(const QString& platformName);

}  // namespace glyphveil
