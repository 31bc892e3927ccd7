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

bool ReadWholeSource(const QString& path, std::string& bytes, QString* reason) {
    bytes.clear();
    if (path.isEmpty()) return Fail(reason, QStringLiteral("no file name given"));
    const bool standardInput = path == QStringLiteral("-");
    int fd = standardInput ? STDIN_FILENO : ::open(NativeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(reason, SystemReason(errno));
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        Fail(reason, SystemReason(errno));
    } else if (S_ISDIR(st.st_mode)) {
        ok = Fail(reason, SystemReason(EISDIR));
    } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode) && !::isatty(fd)) {
        // A device gives bytes without end (/dev/zero) or blocks of a disk:
        // neither is a page.
        ok = Fail(reason, QStringLiteral("not a regular file, pipe or terminal"));
    } else {
        try {
            ok = ReadDescriptor(fd, S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0, bytes, reason);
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

}  // namespace glyphveil
