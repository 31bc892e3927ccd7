// SPDX-License-Identifier: MIT
#include "agent/agent_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace glyphveil {
namespace {

// The base name of both the lock file and the socket.
constexpr auto kName = "Tessaron.FrmAgent";
// Each message is one line ending in a newline, so the reader's canReadLine/readLine sees it
// whole.
constexpr QByteArrayView kQuit = "quit\n";
constexpr QByteArrayView kDone = "done\n";

}  // namespace

// An empty folder means the user's runtime folder.
AgentInstance::AgentInstance(QString folder, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)) {
    connect(&server_, &QLocalServer::newConnection, this, &AgentInstance::OnConnection);
}

// The server closes first so no new request arrives, then the lock is released so the next agent
// can claim it.
AgentInstance::~AgentInstance() {
    server_.close();
    if (lock_) lock_->unlock();
}

QString AgentInstance::DefaultFolder() {
    // XDG_RUNTIME_DIR, or a private folder Qt makes for this user: only the
    // user can reach the socket there.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// For example, folder "/tmp/x" gives "/tmp/x/Tessaron.FrmAgent.lock"; SocketPath gives the same
// path without ".lock".
QString AgentInstance::LockPath(const QString& folder) {
    return folder + u'/' + QString::fromLatin1(kName) + QStringLiteral(".lock");
}

QString AgentInstance::SocketPath(const QString& folder) {
    return folder + u'/' + QString::fromLatin1(kName);
}

AgentInstance::Claim AgentInstance::TryClaim(QString* error) {
    // mkpath creates the folder when it is missing. An empty folder, meaning there is no runtime
    // location, fails at once.
    if (folder_.isEmpty() || !QDir().mkpath(folder_)) {
        if (error) *error = QStringLiteral("no private runtime folder for the lock");
        return Claim::Failed;
    }
    lock_ = std::make_unique<QLockFile>(LockPath(folder_));
    // An agent runs for days: only a lock whose process is gone is stale.
    lock_->setStaleLockTime(0);
    // Timeout 0: the lock is tried once, with no waiting.
    if (!lock_->tryLock(0)) {
        const QLockFile::LockError why = lock_->error();
        lock_.reset();
        // LockFailedError means a live process holds the lock. Any other error, such as a
        // permission error, is a failure.
        if (why == QLockFile::LockFailedError) return Claim::AlreadyRunning;
        if (error) *error = QStringLiteral("cannot create the lock file in %1").arg(folder_);
        return Claim::Failed;
    }
    // We hold the lock, so a socket file left behind is a crashed agent's.
    QLocalServer::removeServer(SocketPath(folder_));
    // UserAccessOption limits the socket to this user.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(SocketPath(folder_))) {
        if (error) *error = server_.errorString();
        // The lock is released before it is dropped, so another process or a later TryClaim can
        // take it.
        lock_->unlock();
        lock_.reset();
        return Claim::Failed;
    }
    return Claim::Claimed;
}

void AgentInstance::OnConnection() {
    // The loop drains every pending connection, not just one per signal.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Until a whole line has arrived the data stays buffered, and the next readyRead looks
            // again.
            if (!socket->canReadLine()) return;
            if (socket->readLine() != kQuit.toByteArray()) {
                socket->disconnectFromServer();
                return;
            }
            // The socket is kept so ConfirmQuit can answer it once the agent has finished.
            waiting_.append(socket);
            emit quitRequested();
        });
    }
}

void AgentInstance::ConfirmQuit() {
    // Each waiting requester gets "done\n". Up to one second is spent on each write, so the answer
    // leaves before the process ends.
    for (QLocalSocket* socket : std::as_const(waiting_)) {
        socket->write(kDone.data(), kDone.size());
        socket->flush();
        socket->waitForBytesWritten(1000);
    }
    waiting_.clear();
}

bool AgentInstance::RequestQuit(const QString& folder, int timeoutMs, QString* error) {
    const QString base = folder.isEmpty() ? DefaultFolder() : folder;
    QLocalSocket socket;
    socket.connectToServer(SocketPath(base));
    // When nothing listens on the socket, the connection fails within timeoutMs.
    if (!socket.waitForConnected(timeoutMs)) {
        if (error) *error = QStringLiteral("no clipboard agent is running");
        return false;
    }
    socket.write(kQuit.data(), kQuit.size());
    socket.flush();
    // Each wait may take up to timeoutMs, so a slow answer that arrives in pieces can take longer
    // in total.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            if (error) *error = QStringLiteral("the clipboard agent did not answer");
            return false;
        }
    }
    // True only when the answer line is exactly "done\n".
    return socket.readLine() == kDone.toByteArray();
}

}  // namespace glyphveil
