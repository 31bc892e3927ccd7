// SPDX-License-Identifier: MIT
// A desktop notification service for the desktop tests, on whatever session
// bus DBUS_SESSION_BUS_ADDRESS names: it shows nothing, reports every
// notification on stdout as one JSON line ({"event":"notify","id":..,
// "summary":..,"body":..,"actions":[key, label, ...]}, {"event":"closed",..})
// and takes the user's part from stdin: "press ID KEY" (a button, then the
// notification closes) or "dismiss ID" (closed without a button).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSocketNotifier>
#include <QVariantMap>
#include <cstdio>
#include <unistd.h>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

void Report(const QJsonObject& event) {
    std::fputs(QJsonDocument(event).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Signal(const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, name);
    signal.setArguments(arguments);
    QDBusConnection::sessionBus().send(signal);
}

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& spec) {
        vendor = QStringLiteral("glyphveil tests");
        version = QStringLiteral("1");
        spec = QStringLiteral("1.2");
        return QStringLiteral("test-notifications");
    }
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int timeout) {
        const uint id = ++last_;
        open_.insert(id);
        Report({{"event", "notify"}, {"id", static_cast<int>(id)}, {"app", app}, {"summary", summary},
                {"body", body}, {"actions", QJsonArray::fromStringList(actions)}, {"timeout", timeout}});
        return id;
    }
    void CloseNotification(uint id) { Close(id, 3); }

public:
    void Command(const QByteArray& line) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() < 2) return;
        const uint id = words[1].toUInt();
        if (words[0] == "press" && words.size() == 3 && open_.contains(id))
            Signal(QStringLiteral("ActionInvoked"), {id, QString::fromUtf8(words[2])});
        if (words[0] == "press" || words[0] == "dismiss") Close(id, 2);
    }

private:
    void Close(uint id, uint reason) {
        if (!open_.remove(id)) return;
        Signal(QStringLiteral("NotificationClosed"), {id, reason});
        Report({{"event", "closed"}, {"id", static_cast<int>(id)}, {"reason", static_cast<int>(reason)}});
    }
    uint last_ = 0;
    QSet<uint> open_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Notifications notifications;
    if (!bus.registerObject(kPath, &notifications, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(kInterface)) {
        std::fputs("notification_server: cannot take org.freedesktop.Notifications\n", stderr);
        return 1;
    }
    Report({{"event", "ready"}});
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            notifications.Command(pending.left(end));
    });
    return app.exec();
}

#include "notification_server.moc"
