// SPDX-License-Identifier: MIT
#include "platform/core/profile_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>
#include <utility>

namespace glyphveil {
namespace {

// A write holds the lock for milliseconds. A lock older than this belongs to
// a process that hangs; one whose process has died is taken over at once
// (QLockFile checks the owner's process id), so a crash never blocks anyone.
constexpr int kStaleLockMs = 10'000;
// Longer than the stale time, so that a hung owner's lock is taken over
// rather than reported as busy.
constexpr int kLockWaitMs = 15'000;

// QLockFile::tryLock(timeout) sleeps 100 ms after the first failed try and
// doubles the sleep each time, which makes two busy writers wait on each other
// for most of a second per write. Writes hold the lock for a few milliseconds,
// so we try again after short sleeps instead.
bool AcquireLock(QLockFile& lock) {
    QElapsedTimer clock;
    clock.start();
    int sleepMs = 1;
    for (;;) {
        // tryLock(0) still takes over a stale lock at once.
        if (lock.tryLock(0)) return true;
        if (lock.error() != QLockFile::LockFailedError || clock.elapsed() >= kLockWaitMs)
            return false;
        QThread::msleep(sleepMs + QRandomGenerator::global()->bounded(sleepMs + 1));
        sleepMs = qMin(sleepMs * 2, 16);
    }
}

bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// The current bytes of the file; a missing file is empty. False when the file
// exists but can't be read: writing then would replace the user's settings
// with a file holding one key.
bool ReadCurrent(const QString& path, QByteArray& bytes, QString* error) {
    QFileInfo info(path);
    if (!info.exists()) {
        bytes.clear();
        return true;
    }
    if (info.isDir()) return Fail(error, QStringLiteral("%1 is a folder").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return true;
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile writes a temporary file beside the destination and renames it
    // over it on commit: readers see the old or the new file, never a part.
    // It keeps the permission bits of the file it replaces and writes through
    // a symbolic link to its target.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        QString reason = file.errorString();
        file.cancelWriting();
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit())
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

}  // namespace

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

std::optional<QString> ProfileFile::Read(const QString& section, const QString& key) const {
    // No lock: writers replace the file by a rename, so any open sees a whole file.
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    auto value = profile_text::LookupBytes(bytes, section.toUtf8(), key.toUtf8());
    if (!value) return std::nullopt;
    return profile_text::FromUtf8(*value);
}

bool ProfileFile::Write(const QString& section, const QString& key, const QString& value,
                        QString* error) {
    const QByteArray sectionBytes = section.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    const QByteArray valueBytes = value.toUtf8();
    QString why;
    if (!profile_text::IsWritableBytes(sectionBytes, keyBytes, valueBytes, &why))
        return Fail(error,
                    QStringLiteral("cannot write [%1] %2 to %3: %4").arg(section, key, path_, why));

    // Read-change-write under one lock, so that two processes writing at the
    // same time each see the other's keys.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!AcquireLock(lock)) {
        return Fail(error, lock.error() == QLockFile::LockFailedError
                               ? QStringLiteral("%1 is locked by another process").arg(path_)
                               : QStringLiteral("cannot create the lock file for %1").arg(path_));
    }

    QByteArray current;
    if (!ReadCurrent(path_, current, error)) return false;
    const QByteArray updated =
        profile_text::WithValueBytes(current, sectionBytes, keyBytes, valueBytes);
    if (updated == current && QFileInfo::exists(path_)) return true;
    return WriteWhole(path_, updated, error);
}

}  // namespace glyphveil
