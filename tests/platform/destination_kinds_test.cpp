// SPDX-License-Identifier: MIT
// What a write does to each kind of destination: regular files keep what
// their owner gave them, hard links stay links, FIFOs and devices are
// written through and never replaced, anything else is refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <thread>

#include "platform/core/atomic_file.h"
#include "platform/core/source_file.h"

namespace glyphveil {
namespace {

// Fixture that makes files, links, FIFOs and sockets with raw POSIX calls in its own temporary
// directory.
class DestinationKinds : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Converts a path to the file system's byte encoding for the POSIX calls.
    static QByteArray Native(const QString& path) { return QFile::encodeName(path); }
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Get(const QString& path) {
        QFile f(path);
        // A failed open yields a marker instead of empty bytes, so it cannot match an expected
        // empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // lstat does not follow symbolic links, so a link is reported as a link.
    static struct stat Stat(const QString& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(Native(path).constData(), &st), 0) << path.toStdString();
        return st;
    }
    QStringList Entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

TEST_F(DestinationKinds, RegularFileKeepsModeAndExtendedAttributes) {
    const QString path = PathOf("page.htm");
    Put(path, "old");
    ASSERT_EQ(::chmod(Native(path).constData(), 0640), 0);
    // User extended attributes may be unsupported on the file system; the attribute check runs
    // only if setting one succeeded.
    const bool xattrs = ::setxattr(Native(path).constData(), "user.glyphveil", "kept", 4, 0) == 0;
    const ino_t before = Stat(path).st_ino;
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(Get(path), "new");
    // A new inode shows the file was swapped in by rename rather than rewritten in place.
    EXPECT_NE(Stat(path).st_ino, before);  // replaced, not truncated
    // 07777 drops the file type bits and keeps permissions plus setuid, setgid and sticky.
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
    if (xattrs) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(Native(path).constData(), "user.glyphveil", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("page.htm")});
}

TEST_F(DestinationKinds, RootKeepsTheOwnerAndGroupOfAReplacedFile) {
    // Giving a file to another owner needs root, so other users skip this test.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
    const QString path = PathOf("page.htm");
    Put(path, "old");
    ASSERT_EQ(::chown(Native(path).constData(), 65534, 65534), 0);
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(Stat(path).st_uid, 65534u);
    EXPECT_EQ(Stat(path).st_gid, 65534u);
}

TEST_F(DestinationKinds, HardLinkedFileIsWrittenInPlaceForEveryName) {
    const QString path = PathOf("page.htm");
    const QString other = PathOf("other-name.htm");
    // The old content is longer than the new one, so the in-place write must also truncate: both
    // names must read exactly "new".
    Put(path, "old content that is longer");
    ASSERT_EQ(::link(Native(path).constData(), Native(other).constData()), 0);
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(Get(path), "new");
    EXPECT_EQ(Get(other), "new");
    // Still two names for one inode; replacing the file by rename would have split them.
    EXPECT_EQ(Stat(path).st_nlink, 2u);
    EXPECT_EQ(Entries().size(), 2);  // the backup copy is gone

    // A failed write puts the old bytes back and leaves no backup.
    EXPECT_FALSE(WriteFileAtomically(
        path,
        [](const ByteSink& sink, QString* e) {
            sink("partial and then a failure");
            *e = QStringLiteral("stopped");
            return false;
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("stopped"));
    // The other name still reads "new", so the bytes before the failed write were put back.
    EXPECT_EQ(Get(other), "new");
    EXPECT_EQ(Entries().size(), 2);
}

TEST_F(DestinationKinds, FifoIsWrittenThroughAndStaysAFifo) {
    const QString path = PathOf("pipe");
    ASSERT_EQ(::mkfifo(Native(path).constData(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
    // thread and reads until the writer closes.
    std::thread reader([&] {
        QString reason;
        ReadWholeSource(path, received, &reason);
    });
    QString error;
    EXPECT_TRUE(WriteFileAtomically(path, "through the pipe", &error)) << error.toStdString();
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    // Still a FIFO, not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(Stat(path).st_mode));
}

TEST_F(DestinationKinds, CharacterDevicesAreWrittenThroughWithTheSystemsReason) {
    QString error;
    EXPECT_TRUE(WriteFileAtomically(QStringLiteral("/dev/null"), "gone", &error))
        << error.toStdString();
    EXPECT_TRUE(S_ISCHR(Stat(QStringLiteral("/dev/null")).st_mode));
    // /dev/full refuses every write, so the error carries the system's out-of-space text.
    EXPECT_FALSE(WriteFileAtomically(QStringLiteral("/dev/full"), "no room", &error));
    EXPECT_EQ(error, QStringLiteral("/dev/full: No space left on device"));
}

TEST_F(DestinationKinds, SocketsAndLinkLoopsAreRefused) {
    const QString socketPath = PathOf("sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = Native(socketPath);
    // sun_path is fixed size and needs room for the terminating NUL, which the zero-initialised
    // address supplies after the copy.
    ASSERT_LT(static_cast<std::size_t>(native.size()), sizeof address.sun_path);
    std::copy(native.begin(), native.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QString error;
    EXPECT_FALSE(WriteFileAtomically(socketPath, "x", &error));
    EXPECT_EQ(error,
              socketPath +
                  QStringLiteral(": not a regular file, FIFO or character device; left as it is"));
    // The refused socket is left as it was.
    EXPECT_TRUE(S_ISSOCK(Stat(socketPath).st_mode));
    ::close(fd);

    const QString a = PathOf("loop-a"), b = PathOf("loop-b");
    // loop-a points to loop-b and loop-b back to loop-a, so resolving either fails with the
    // system's loop error.
    ASSERT_EQ(::symlink(Native(b).constData(), Native(a).constData()), 0);
    ASSERT_EQ(::symlink(Native(a).constData(), Native(b).constData()), 0);
    EXPECT_FALSE(WriteFileAtomically(a, "x", &error));
    EXPECT_EQ(error, a + QStringLiteral(": Too many levels of symbolic links"));
    // lstat still finds loop-a as a link, so it was not replaced.
    EXPECT_TRUE(S_ISLNK(Stat(a).st_mode));
}

TEST_F(DestinationKinds, SourcesThatNeverEndAreRefusedAndPipesReadOnce) {
    std::string bytes;
    QString reason;
    // /dev/zero never reaches end of file, so it is refused by kind instead of being read forever.
    EXPECT_FALSE(ReadWholeSource(QStringLiteral("/dev/zero"), bytes, &reason));
    EXPECT_EQ(reason, QStringLiteral("not a regular file, pipe or terminal"));
    EXPECT_FALSE(ReadWholeSource(dir_.path(), bytes, &reason));
    EXPECT_EQ(reason, QStringLiteral("Is a directory"));

    const QString path = PathOf("pipe");
    ASSERT_EQ(::mkfifo(Native(path).constData(), 0600), 0);
    // The writer sends 100 writes of 10 bytes; a single read call must gather all 1000 until the
    // writer closes the pipe.
    std::thread writer([&] {
        const int fd = ::open(Native(path).constData(), O_WRONLY);
        for (int i = 0; i < 100; ++i) ::write(fd, "0123456789", 10);
        ::close(fd);
    });
    EXPECT_TRUE(ReadWholeSource(path, bytes, &reason)) << reason.toStdString();
    writer.join();
    EXPECT_EQ(bytes.size(), 1000u);
}

}  // namespace
}  // namespace glyphveil
