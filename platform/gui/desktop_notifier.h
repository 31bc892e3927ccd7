// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// A desktop notification (the bubble most desktops show at a corner of the
// screen, even without a notification area).
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // False when no notification service took it.
    virtual bool Notify(const QString& title, const QString& text) = 0;
};

// The freedesktop.org notification service on the session bus.
class DBusDesktopNotifier final : public DesktopNotifier {
public:
    bool Notify(const QString& title, const QString& text) override;
};

}  // namespace glyphveil
