// SPDX-License-Identifier: MIT
#include "platform/core/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <string>

namespace glyphveil {
namespace {

QString SystemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

bool Fail(QString* error, const QString& path, const QString& reason) {
    if (error) *error = path + QStringLiteral(": ") + reason;
    return false;
}

// Where the bytes really go: a symbolic link is followed to its (possibly not yet
// existing) target so that the link itself survives the rename.
QFileInfo FinalTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    return info;
}

}  // namespace

bool WriteFileAtomically(const QString& path,
                         const std::function<bool(const ByteSink& sink, QString* error)>& produce,
                         QString* error) {
    if (path.isEmpty()) return Fail(error, path, QStringLiteral("no file name given"));
    const QFileInfo target = FinalTarget(path);
    if (target.isDir()) return Fail(error, path, SystemReason(EISDIR));
    // QSaveFile would replace a read-only file whose folder is writable; a user who
    // made the file read-only expects it to stay as it is.
    if (target.exists() && !target.isWritable()) return Fail(error, path, SystemReason(EACCES));

    // QSaveFile writes to a temporary file beside the target, gives it the target's
    // permission bits, syncs it and renames it over the target on commit; without
    // a commit the temporary file is removed.
    QSaveFile file(target.filePath());
    if (!file.open(QIODevice::WriteOnly)) return Fail(error, path, file.errorString());

    bool sinkFailed = false;
    const ByteSink sink = [&](std::string_view chunk) {
        if (sinkFailed) return false;
        if (chunk.empty()) return true;
        const auto size = static_cast<qint64>(chunk.size());
        sinkFailed = file.write(chunk.data(), size) != size;
        return !sinkFailed;
    };
    QString produceError;
    const bool produced = produce(sink, &produceError);
    if (sinkFailed) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Fail(error, path, reason);
    }
    if (!produced) {
        file.cancelWriting();
        if (error)
            *error = produceError.isEmpty() ? path + QStringLiteral(": writing was abandoned")
                                            : produceError;
        return false;
    }
    // QSaveFile::commit() writes out its buffer without noticing a failure there
    // (disk full, file size limit) and would rename a cut-off file over the
    // destination, so the buffer is flushed and checked first.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Fail(error, path, reason);
    }
    if (!file.commit()) return Fail(error, path, file.errorString());
    return true;
}

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error) {
    return WriteFileAtomically(
        path, [bytes](const ByteSink& sink, QString*) { return sink(bytes); }, error);
}

bool CopyFileAtomically(const QString& source, const QString& destination, QString* error) {
    const QFileInfo sourceInfo(source);
    if (sourceInfo.isDir()) return Fail(error, source, SystemReason(EISDIR));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return Fail(error, source, in.errorString());

    // A copy onto itself has nothing to do; going through a temporary file would
    // still be safe, but the file's time stamps would change for no reason.
    const QFileInfo destinationInfo(destination);
    if (destinationInfo.exists() &&
        destinationInfo.canonicalFilePath() == sourceInfo.canonicalFilePath())
        return true;

    bool readFailed = false;
    const bool ok = WriteFileAtomically(
        destination,
        [&](const ByteSink& sink, QString*) {
            std::string buffer(1 << 16, '\0');
            for (;;) {
                const qint64 got = in.read(buffer.data(), static_cast<qint64>(buffer.size()));
                if (got < 0) {
                    readFailed = true;
                    return false;
                }
                if (got == 0) return true;
                if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
                    return false;
            }
        },
        error);
    if (readFailed) return Fail(error, source, in.errorString());
    return ok;
}

}  // namespace glyphveil
