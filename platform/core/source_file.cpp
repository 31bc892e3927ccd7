// SPDX-License-Identifier: MIT
#include "platform/core/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/core/native_name.h"

namespace glyphveil {
namespace {

bool Fail(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return false;
}

SourceIdentity IdentityOf(const struct stat& st) {
    SourceIdentity identity;
    identity.regularFile = S_ISREG(st.st_mode);
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.size = static_cast<std::int64_t>(st.st_size);
    identity.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return identity;
}

bool ReadDescriptor(int fd, std::size_t expected, std::string& bytes, QString* reason) {
    // Sized from a regular file's length so that it is read with one
    // allocation; a file that grows meanwhile (or a pipe) is read on to its end.
    bytes.resize(expected + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() < 4096 ? 65536 : bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Fail(reason, SystemReason(errno));
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    // A pipe's buffer grew by doubling; give back a large unused part (a
    // regular file's buffer was sized to fit and is kept as it is).
    if (bytes.capacity() - have > have / 4 + 65536) bytes.shrink_to_fit();
    return true;
}

}  // namespace

bool ReadWholeSource(const QString& path, std::string& bytes, QString* reason,
                     SourceIdentity* identity, SourceKinds kinds) {
    bytes.clear();
    if (identity) *identity = SourceIdentity{};
    if (path.isEmpty()) return Fail(reason, QStringLiteral("no file name given"));
    const bool filesOnly = kinds == SourceKinds::RegularFilesOnly;
    const bool standardInput = !filesOnly && path == QStringLiteral("-");
    // Opening a FIFO without O_NONBLOCK waits for a writer; a regular file
    // reads the same either way.
    const int flags = O_RDONLY | O_CLOEXEC | (filesOnly ? O_NONBLOCK : 0);
    int fd = standardInput ? STDIN_FILENO : ::open(NativeFileName(path).constData(), flags);
    if (fd < 0) return Fail(reason, SystemReason(errno));
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        Fail(reason, SystemReason(errno));
    } else if (S_ISDIR(st.st_mode)) {
        ok = Fail(reason, SystemReason(EISDIR));
    } else if (filesOnly && !S_ISREG(st.st_mode)) {
        ok = Fail(reason, QStringLiteral("not a regular file"));
    } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode) &&
               !::isatty(fd)) {
        // A device gives bytes without end (/dev/zero) or blocks of a disk:
        // neither is a page.
        ok = Fail(reason, QStringLiteral("not a regular file, pipe or terminal"));
    } else {
        if (identity) *identity = IdentityOf(st);
        try {
            ok = ReadDescriptor(fd, S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0,
                                bytes, reason);
        } catch (const std::bad_alloc&) {
            bytes = std::string();
            ok = Fail(reason, QStringLiteral("not enough memory to hold the file"));
        } catch (const std::length_error&) {
            bytes = std::string();
            ok = Fail(reason, QStringLiteral("not enough memory to hold the file"));
        }
    }
    if (!standardInput) ::close(fd);
    return ok;
}

bool IdentifySource(const QString& path, SourceIdentity& identity, QString* reason) {
    identity = SourceIdentity{};
    if (path.isEmpty()) return Fail(reason, QStringLiteral("no file name given"));
    struct stat st {};
    if (::stat(NativeFileName(path).constData(), &st) != 0)
        return Fail(reason, SystemReason(errno));
    identity = IdentityOf(st);
    return true;
}

}  // namespace glyphveil
