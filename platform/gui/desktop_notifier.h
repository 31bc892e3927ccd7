// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace glyphveil {

// A desktop notification (the bubble most desktops show at a corner of the
// screen, even without a notification area).
class DesktopNotifier {
public:
    // A button of a notification: the key reported back and its label.
    using Action = QPair<QString, QString>;

    virtual ~DesktopNotifier() = default;
    // False when no notification service took it.
    virtual bool Notify(const QString& title, const QString& text) = 0;

    // True when the service shows buttons on its notifications.
    virtual bool SupportsActions() { return false; }
    // A notification with buttons that stays until it is answered or
    // withdrawn. onAnswer gets the key of the button chosen, or "" when the
    // user closed the notification without one; it is not called after
    // Withdraw, which also takes an answered notification off the screen.
    // Returns the notification's id, 0 when none was shown.
    virtual unsigned Ask(const QString& title, const QString& text, const QList<Action>& actions,
                         std::function<void(const QString&)> onAnswer) {
        (void)title, (void)text, (void)actions, (void)onAnswer;
        return 0;
    }
    virtual void Withdraw(unsigned id) { (void)id; }
};

// The freedesktop.org notification service on the session bus.
class DBusDesktopNotifier final : public DesktopNotifier {
public:
    DBusDesktopNotifier();
    ~DBusDesktopNotifier() override;
    bool Notify(const QString& title, const QString& text) override;
    bool SupportsActions() override;
    unsigned Ask(const QString& title, const QString& text, const QList<Action>& actions,
                 std::function<void(const QString&)> onAnswer) override;
    void Withdraw(unsigned id) override;

    class Listener;

private:
    Listener* listener_ = nullptr;
};

}  // namespace glyphveil
