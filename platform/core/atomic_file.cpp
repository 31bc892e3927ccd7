// SPDX-License-Identifier: MIT
#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/native_name.h"
#include "platform/core/source_file.h"

namespace glyphveil {
namespace {

constexpr int kMaxLinkDepth = 40;

bool Fail(QString* out, const QString& reason) {
    if (out) *out = reason;
    return false;
}

// Where the bytes really go: a symbolic link is followed to its (possibly not
// yet existing) target so that the link itself survives the replacement.
bool FinalTarget(QByteArray path, QByteArray& target, int& errorNumber) {
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) {
            if (errno != ENOENT) {
                errorNumber = errno;
                return false;
            }
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t length = ::readlink(path.constData(), buffer.data(), buffer.size());
        if (length < 0) {
            errorNumber = errno;
            return false;
        }
        QByteArray link(buffer.data(), static_cast<qsizetype>(length));
        if (!link.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            link.prepend(slash >= 0 ? path.left(slash + 1) : QByteArray());
        }
        path = link;
    }
    errorNumber = ELOOP;
    return false;
}

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray BaseOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// Writes all of chunk, through interruptions and partial writes.
bool WriteAll(int fd, std::string_view chunk, int& errorNumber) {
    while (!chunk.empty()) {
        const ssize_t done = ::write(fd, chunk.data(), chunk.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            errorNumber = errno;
            return false;
        }
        chunk.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// Runs produce with a sink writing to fd. *reason gets the system's reason
// when a write failed, else produce's own error.
bool ProduceInto(int fd, const ByteProducer& produce, QString* reason) {
    int errorNumber = 0;
    const ByteSink sink = [&](std::string_view chunk) {
        return errorNumber == 0 && WriteAll(fd, chunk, errorNumber);
    };
    QString produceError;
    bool produced = false;
    try {
        produced = produce(sink, &produceError);
    } catch (const std::bad_alloc&) {
        // Caught here so that the temporary file or the backup is cleaned up.
        produceError = QStringLiteral("out of memory");
    } catch (const std::length_error&) {
        produceError = QStringLiteral("out of memory");
    }
    if (errorNumber != 0) return Fail(reason, SystemReason(errorNumber));
    if (!produced)
        return Fail(reason, produceError.isEmpty() ? QStringLiteral("writing was abandoned")
                                                   : produceError);
    return true;
}

bool SyncAndClose(int fd, QString* reason) {
    // A full disk or a quota may only show when the data reaches the disk.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced) return Fail(reason, SystemReason(syncError));
    if (!closed) return Fail(reason, SystemReason(errno));
    return true;
}

void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new file beside target, created exclusively, readable by this process only
// until it has been given its final owner and mode.
int CreateTemporaryBeside(const QByteArray& target, const char* suffix, QByteArray& name) {
    QByteArray pattern = FolderOf(target) + '/' + '.' + BaseOf(target) + ".XXXXXX" + suffix;
    const int suffixLength = static_cast<int>(std::strlen(suffix));
    const int fd = ::mkostemps(pattern.data(), suffixLength, O_CLOEXEC);
    if (fd >= 0) name = pattern;
    return fd;
}

// Extended attributes (ACLs, SELinux labels, user attributes) of from onto fd.
// Attributes the file system or this user can't set are left off: the
// content matters more than a label that couldn't be kept anyway.
void CopyExtendedAttributes(const QByteArray& from, int fd) {
    const ssize_t size = ::listxattr(from.constData(), nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(from.constData(), names.data(), names.size());
    if (got <= 0) return;
    for (const char* name = names.data(); name < names.data() + got;
         name += std::strlen(name) + 1) {
        const ssize_t length = ::getxattr(from.constData(), name, nullptr, 0);
        if (length < 0) continue;
        std::vector<char> value(static_cast<std::size_t>(length));
        const ssize_t read = ::getxattr(from.constData(), name, value.data(), value.size());
        if (read < 0) continue;
        ::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(read), 0);
    }
}

mode_t NewFileMode() {
    // umask can only be read by setting it; done once (a thread-safe static),
    // because two threads doing this at once could leave the process with a
    // mask of 0 and every later file writable by all.
    static const mode_t mask = [] {
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return 0666 & ~mask;
}

// Replaces (or creates) target through a temporary file and a rename. Returns
// false with *ownerLost set when the temporary file can't take the old file's
// owner, before anything was produced: the caller then writes in place.
bool ReplaceAtomically(const QByteArray& target, const struct stat* old,
                       const ByteProducer& produce, QString* reason, bool* ownerLost) {
    QByteArray temporary;
    const int fd = CreateTemporaryBeside(target, "", temporary);
    if (fd < 0) return Fail(reason, SystemReason(errno));
    auto abandon = [&](const QString& why) {
        ::close(fd);
        ::unlink(temporary.constData());
        return Fail(reason, why);
    };
    if (old) {
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
            ::fchown(fd, old->st_uid, old->st_gid) != 0) {
            *ownerLost = true;
            return abandon(SystemReason(errno));
        }
        CopyExtendedAttributes(target, fd);
        // After the attributes: an access list sets the mode bits too.
        if (::fchmod(fd, old->st_mode & 07777) != 0) return abandon(SystemReason(errno));
    } else if (::fchmod(fd, NewFileMode()) != 0) {
        return abandon(SystemReason(errno));
    }
    QString why;
    if (!ProduceInto(fd, produce, &why)) return abandon(why);
    if (!SyncAndClose(fd, &why)) {
        ::unlink(temporary.constData());
        return Fail(reason, why);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.constData());
        return Fail(reason, SystemReason(renameError));
    }
    SyncFolder(FolderOf(target));
    return true;
}

// Copies everything readable from one descriptor to another from the start.
bool CopyDescriptor(int from, int to, int& errorNumber) {
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0) {
        errorNumber = errno;
        return false;
    }
    std::string buffer(1 << 16, '\0');
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            errorNumber = errno;
            return false;
        }
        if (got == 0) return true;
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)),
                      errorNumber))
            return false;
    }
}

// Writes a regular file in place, keeping its inode (so every hard link and
// the owner stay), after a full backup copy beside it that restores the old
// bytes when anything fails.
bool WriteThroughWithBackup(const QByteArray& target, const ByteProducer& produce,
                            QString* reason) {
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return Fail(reason, SystemReason(errno));
    QByteArray backupName;
    const int backup = CreateTemporaryBeside(target, ".bak", backupName);
    if (backup < 0) {
        const int why = errno;
        ::close(fd);
        return Fail(reason,
                    SystemReason(why) + QStringLiteral(" (no room for a backup copy beside it)"));
    }
    int errorNumber = 0;
    if (!CopyDescriptor(fd, backup, errorNumber) || ::fsync(backup) != 0) {
        if (errorNumber == 0) errorNumber = errno;
        ::close(backup);
        ::unlink(backupName.constData());
        ::close(fd);
        return Fail(reason, SystemReason(errorNumber));
    }
    QString why;
    bool ok = ::lseek(fd, 0, SEEK_SET) == 0 && ProduceInto(fd, produce, &why);
    if (ok) {
        const off_t length = ::lseek(fd, 0, SEEK_CUR);
        ok = length >= 0 && ::ftruncate(fd, length) == 0 && ::fsync(fd) == 0;
        if (!ok) why = SystemReason(errno);
    } else if (why.isEmpty()) {
        why = SystemReason(errno);
    }
    if (!ok) {
        // Put the old bytes back; the backup stays when even that fails.
        int restoreError = 0;
        const off_t oldLength = ::lseek(backup, 0, SEEK_END);
        const bool restored = CopyDescriptor(backup, fd, restoreError) &&
                              ::ftruncate(fd, oldLength) == 0 && ::fsync(fd) == 0;
        ::close(backup);
        ::close(fd);
        if (restored) {
            ::unlink(backupName.constData());
        } else {
            why += QStringLiteral("; the old content is kept in ") + FileNameFromNative(backupName);
        }
        return Fail(reason, why);
    }
    ::close(backup);
    ::unlink(backupName.constData());
    const bool closed = ::close(fd) == 0;
    if (!closed) return Fail(reason, SystemReason(errno));
    return true;
}

bool WriteThroughDescriptor(int fd, const ByteProducer& produce, QString* reason) {
    QString why;
    if (!ProduceInto(fd, produce, &why)) return Fail(reason, why);
    return true;
}

// A FIFO, a character device or a terminal gets the bytes as they come;
// there is nothing to replace and nothing to take back.
bool WriteThroughDirectly(const QByteArray& target, const ByteProducer& produce, QString* reason) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail(reason, SystemReason(errno));
    QString why;
    const bool ok = ProduceInto(fd, produce, &why);
    const bool closed = ::close(fd) == 0;
    if (!ok) return Fail(reason, why);
    if (!closed) return Fail(reason, SystemReason(errno));
    return true;
}

}  // namespace

bool WriteDestination(const QString& path, const ByteProducer& produce, QString* reason) {
    if (path.isEmpty()) return Fail(reason, QStringLiteral("no file name given"));
    // Standard output is whatever the caller's shell made it (a pipe, a
    // terminal, a file it redirected into): written through, never replaced.
    if (path == QStringLiteral("/dev/stdout"))
        return WriteThroughDescriptor(STDOUT_FILENO, produce, reason);
    const QByteArray native = NativeFileName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT) return Fail(reason, SystemReason(errno));
        // A new file, possibly at the end of a dangling link: the link stays.
        QByteArray target;
        int errorNumber = 0;
        if (!FinalTarget(native, target, errorNumber))
            return Fail(reason, SystemReason(errorNumber));
        bool ownerLost = false;
        return ReplaceAtomically(target, nullptr, produce, reason, &ownerLost);
    }
    if (S_ISDIR(st.st_mode)) return Fail(reason, SystemReason(EISDIR));
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
        return WriteThroughDirectly(native, produce, reason);
    if (!S_ISREG(st.st_mode))
        return Fail(reason,
                    QStringLiteral("not a regular file, FIFO or character device; left as it is"));
    // Renaming over a read-only file would replace it, though its owner made
    // it read-only to keep it as it is.
    if (::access(native.constData(), W_OK) != 0) return Fail(reason, SystemReason(errno));
    // The file itself, wherever links lead, is what gets replaced; the links stay.
    char* resolved = ::realpath(native.constData(), nullptr);
    if (!resolved) return Fail(reason, SystemReason(errno));
    const QByteArray target(resolved);
    std::free(resolved);
    if (st.st_nlink > 1) return WriteThroughWithBackup(target, produce, reason);
    bool ownerLost = false;
    if (ReplaceAtomically(target, &st, produce, reason, &ownerLost)) return true;
    return ownerLost && WriteThroughWithBackup(target, produce, reason);
}

bool WriteFileAtomically(const QString& path, const ByteProducer& produce, QString* error) {
    QString produceError;
    QString reason;
    const ByteProducer wrapped = [&](const ByteSink& sink, QString*) {
        return produce(sink, &produceError);
    };
    if (WriteDestination(path, wrapped, &reason)) return true;
    if (error)
        *error = produceError.isEmpty() ? path + QStringLiteral(": ") + reason : produceError;
    return false;
}

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error) {
    return WriteFileAtomically(
        path, [bytes](const ByteSink& sink, QString*) { return sink(bytes); }, error);
}

bool SameExistingFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(NativeFileName(a).constData(), &sa) == 0 &&
           ::stat(NativeFileName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool CopyFileAtomically(const QString& source, const QString& destination, QString* error) {
    // A copy onto itself has nothing to do; going through a temporary file
    // would still be safe, but the file's time stamps would change for no reason.
    if (SameExistingFile(source, destination)) return true;
    std::string bytes;
    QString reason;
    if (!ReadWholeSource(source, bytes, &reason)) {
        if (error) *error = source + QStringLiteral(": ") + reason;
        return false;
    }
    return WriteFileAtomically(destination, bytes, error);
}

}  // namespace glyphveil
