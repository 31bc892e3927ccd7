// SPDX-License-Identifier: MIT
#pragma once
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace glyphveil {

// One clipboard agent per user. The running agent holds a lock file and
// listens on a local socket, both named after its window caption
// "Tessaron.FrmAgent", in the user's private runtime folder. A lock left by a
// crashed agent names a process that is gone, so it is taken over.
class AgentInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim { Claimed, AlreadyRunning, Failed };

    // folder: where the lock and the socket live ("" = the user's runtime folder).
    explicit AgentInstance(QString folder = QString(), QObject* parent = nullptr);
    ~AgentInstance() override;

    // Takes the lock and starts listening. error receives the reason of Failed.
    Claim TryClaim(QString* error = nullptr);

    // Asks the running agent to end and waits for its answer. False (with
    // the reason) when no agent answered.
    static bool RequestQuit(const QString& folder, int timeoutMs, QString* error);

    static QString DefaultFolder();
    static QString LockPath(const QString& folder);
    static QString SocketPath(const QString& folder);

signals:
    // Another process asked this agent to end; reply with ConfirmQuit once done.
    void quitRequested();

public:
    void ConfirmQuit();

private:
    void OnConnection();

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    QList<QLocalSocket*> waiting_;
};

}  // namespace glyphveil
