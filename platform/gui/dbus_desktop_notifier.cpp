// SPDX-License-Identifier: MIT
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "platform/gui/desktop_notifier.h"

namespace glyphveil {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A session without a notification server must not hold the agent up.
constexpr int kCallTimeoutMs = 3000;

}  // namespace

// Receives the service's signals for the notifications that wait for an answer.
class DBusDesktopNotifier::Listener : public QObject {
    Q_OBJECT

public:
    QHash<uint, std::function<void(const QString&)>> waiting;

public slots:
    void OnAction(uint id, const QString& key) { Answer(id, key); }
    void OnClosed(uint id, uint) { Answer(id, QString()); }

private:
    void Answer(uint id, const QString& key) {
        // The first of the two signals answers; the service closes a
        // notification after a button too.
        const auto onAnswer = waiting.take(id);
        if (onAnswer) onAnswer(key);
    }
};

DBusDesktopNotifier::DBusDesktopNotifier() = default;
DBusDesktopNotifier::~DBusDesktopNotifier() { delete listener_; }

bool DBusDesktopNotifier::Notify(const QString& title, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, timeout (-1: the server's)
    call << QStringLiteral("Glyphveil") << 0u << QStringLiteral("glyphveil") << title << text
         << QStringList() << QVariantMap() << -1;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool DBusDesktopNotifier::SupportsActions() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                             QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.isValid() && reply.value().contains(QStringLiteral("actions"));
}

unsigned DBusDesktopNotifier::Ask(const QString& title, const QString& text,
                                  const QList<Action>& actions,
                                  std::function<void(const QString&)> onAnswer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return 0;
    if (!listener_) {
        listener_ = new Listener;
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), listener_,
                    SLOT(OnAction(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), listener_,
                    SLOT(OnClosed(uint, uint)));
    }
    QStringList pairs;
    for (const Action& action : actions) pairs << action.first << action.second;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << QStringLiteral("Glyphveil") << 0u << QStringLiteral("glyphveil") << title << text
         << pairs << hints << 0;  // never expires
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid() || reply.value() == 0) return 0;
    listener_->waiting.insert(reply.value(), std::move(onAnswer));
    return reply.value();
}

void DBusDesktopNotifier::Withdraw(unsigned id) {
    if (!listener_ || id == 0) return;
    listener_->waiting.remove(id);
    // Also after an answer: a desktop may keep a notification up after its
    // button was pressed. Closing one that is gone does no harm.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

}  // namespace glyphveil

#include "dbus_desktop_notifier.moc"
