// SPDX-License-Identifier: MIT
// A desktop notification service and notification-area host for the desktop
// tests, on whatever session bus DBUS_SESSION_BUS_ADDRESS names. It shows
// nothing: it reports every notification and every icon registered on
// stdout as one JSON line ({"event":"notify","id":..,"summary":..,"body":..,
// "actions":[key, label, ...]}, {"event":"closed",..}, {"event":"tray",
// "service":..}) and takes the user's part from stdin: "press ID KEY" (a
// button, then the notification closes), "dismiss ID" (closed without a
// button), "menu TEXT" (chooses the first item of the last icon's menu whose
// label holds TEXT; reports {"event":"menu","labels":[..],"clicked":..}).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSocketNotifier>
#include <QVariantMap>
#include <cstdio>
#include <unistd.h>

namespace {

// The same name serves as the object's interface and, at registration, as the bus service the test
// clients look for.
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// One compact JSON object per line, flushed at once so a process reading the pipe sees each event
// as it happens.
void Report(const QJsonObject& event) {
    std::fputs(QJsonDocument(event).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Every signal is sent from kPath on the notifications interface over the session bus.
void Signal(const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, name);
    signal.setArguments(arguments);
    QDBusConnection::sessionBus().send(signal);
}

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    // Advertises actions, so clients send buttons, and body text.
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // QtDBus turns the non-const reference parameters into extra reply values after the returned
    // server name.
    QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion) {
        vendor = QStringLiteral("glyphveil tests");
        version = QStringLiteral("1");
        protocolVersion = QStringLiteral("1.2");
        return QStringLiteral("test-notifications");
    }
    // The replaces-id, icon and hints are ignored, so every call gets a new id counting up from 1;
    // app and timeout are reported besides the fields the stdin protocol uses.
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap&, int timeout) {
        const uint id = ++last_;
        open_.insert(id);
        Report({{"event", "notify"},
                {"id", static_cast<int>(id)},
                {"app", app},
                {"summary", summary},
                {"body", body},
                {"actions", QJsonArray::fromStringList(actions)},
                {"timeout", timeout}});
        return id;
    }
    // Reason 3 is the notification spec's "closed by a call to CloseNotification"; the stdin
    // commands close with 2, dismissed by the user.
    void CloseNotification(uint id) { Close(id, 3); }

public:
    // Lines with fewer than two words are dropped. A non-numeric id reads as 0, which Notify never
    // hands out, so it matches nothing. ActionInvoked goes out only for an open id with a key, and
    // always before NotificationClosed.
    void Command(const QByteArray& line) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() < 2) return;
        const uint id = words[1].toUInt();
        if (words[0] == "press" && words.size() == 3 && open_.contains(id))
            Signal(QStringLiteral("ActionInvoked"), {id, QString::fromUtf8(words[2])});
        if (words[0] == "press" || words[0] == "dismiss") Close(id, 2);
    }

private:
    // Removing first means a second close of the same id, or an unknown id, emits and reports
    // nothing.
    void Close(uint id, uint reason) {
        if (!open_.remove(id)) return;
        Signal(QStringLiteral("NotificationClosed"), {id, reason});
        Report({{"event", "closed"},
                {"id", static_cast<int>(id)},
                {"reason", static_cast<int>(reason)}});
    }
    uint last_ = 0;
    QSet<uint> open_;
};

// The StatusNotifierItem watcher and host: Qt shows its tray icon as such an
// item once a host is registered.
class TrayHost : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
    Q_PROPERTY(int ProtocolVersion READ Version)

public:
    // Always true: Qt shows its tray icon as an item only once a host is registered.
    bool HostRegistered() const { return true; }
    QStringList Items() const { return items_; }
    int Version() const { return 0; }

    // Chooses an item of the last icon's menu (com.canonical.dbusmenu).
    void Choose(const QString& text) {
        // A clicked value of -1 means no item was chosen.
        QJsonArray labels;
        int clicked = -1;
        if (!items_.isEmpty()) {
            // GetLayout arguments: parent id 0, depth -1 for the whole tree, and an empty property
            // list for every property.
            QDBusMessage layout = QDBusMessage::createMethodCall(
                items_.last(), QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                QStringLiteral("GetLayout"));
            layout << 0 << -1 << QStringList();
            const QDBusMessage reply =
                QDBusConnection::sessionBus().call(layout, QDBus::Block, 5000);
            // The reply holds a revision and the layout; only the layout at index 1 is walked.
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2) {
                QList<QPair<int, QString>> items;
                Walk(reply.arguments().at(1).value<QDBusArgument>(), items);
                for (const auto& [id, label] : items) {
                    labels.append(label);
                    // The first match wins. Underscores are stripped because labels carry mnemonic
                    // markers, so "_Quit" matches "Quit". Empty text never clicks, but the labels
                    // are still reported.
                    if (clicked < 0 && !text.isEmpty() &&
                        QString(label).remove(u'_').contains(text))
                        clicked = id;
                }
            }
        }
        if (clicked >= 0) {
            QDBusMessage event = QDBusMessage::createMethodCall(
                items_.last(), QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                QStringLiteral("Event"));
            // Event arguments: item id, event name, empty variant data, timestamp 0.
            event << clicked << QStringLiteral("clicked")
                  << QVariant::fromValue(QDBusVariant(QString())) << 0u;
            QDBusConnection::sessionBus().call(event, QDBus::Block, 5000);
        }
        // Reported even when nothing was clicked, with the labels seen, so the test can tell why.
        Report({{"event", "menu"}, {"labels", labels}, {"clicked", clicked}});
    }

public slots:
    // The QDBusMessage parameter gives the slot the sender's unique name for items that register
    // by path.
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        // An item may name its path instead of a service: then the sender is its service.
        items_.append(service.startsWith(u'/') ? message.service() : service);
        Report({{"event", "tray"}, {"service", items_.last()}});
    }
    // Accepted and ignored; HostRegistered already answers true.
    void RegisterStatusNotifierHost(const QString&) {}

private:
    // A layout node: (id, properties, children as variants).
    static void Walk(const QDBusArgument& node, QList<QPair<int, QString>>& items) {
        // Id 0 is the root node, not a menu item, so it is skipped. The walk is depth-first,
        // parents first, so labels come in menu order.
        int id = 0;
        QVariantMap properties;
        node.beginStructure();
        node >> id >> properties;
        if (id != 0) items.append({id, properties.value(QStringLiteral("label")).toString()});
        node.beginArray();
        while (!node.atEnd()) {
            QDBusVariant child;
            node >> child;
            Walk(child.variant().value<QDBusArgument>(), items);
        }
        node.endArray();
        node.endStructure();
    }
    // Items in registration order; Choose always uses the last one.
    QStringList items_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Notifications notifications;
    // Exits with 1 if another service already holds the name on this bus.
    if (!bus.registerObject(kPath, &notifications, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(kInterface)) {
        std::fputs("notification_server: cannot take org.freedesktop.Notifications\n", stderr);
        return 1;
    }
    TrayHost tray;
    if (!bus.registerObject(
            QStringLiteral("/StatusNotifierWatcher"), &tray,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fputs("notification_server: cannot take org.kde.StatusNotifierWatcher\n", stderr);
        return 1;
    }
    // Sent only after both services are registered, so a driver can wait for it before starting
    // the program under test.
    Report({{"event", "ready"}});
    // Reading stdin on the event loop keeps D-Bus calls served between commands.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error ends the server.
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        // Partial lines stay in pending until their newline arrives; each complete line is handled
        // and removed together with its newline.
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QByteArray line = pending.left(end);
            // "menu " goes to the tray host; every other line goes to the notification commands.
            if (line.startsWith("menu "))
                tray.Choose(QString::fromUtf8(line.mid(5)));
            else
                notifications.Command(line);
        }
    });
    return app.exec();
}

#include "notification_server.moc"
