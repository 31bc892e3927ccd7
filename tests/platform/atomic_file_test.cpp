// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "platform/core/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace glyphveil {
namespace {

using namespace std::string_literals;

// Fixture over a temporary folder, with helpers to write, read and list files by name inside it.
class AtomicFile : public test::TempFolderTest {
protected:
    QString PathOf(const QString& name) const { return Path(name); }

    // ASSERT inside a void helper only returns from the helper, so a failed write is reported but
    // the calling test goes on.
    static void Put(const QString& path, const std::string& bytes) {
        ASSERT_TRUE(test::WriteBytes(path, QByteArray::fromStdString(bytes)));
    }
    static std::string Get(const QString& path) { return test::ReadBytes(path).toStdString(); }
    // Lists every entry, hidden and system ones too, so a leftover temporary file shows up
    // whatever its name.
    QStringList Entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // The superuser reads and writes whatever the permission bits say.
    bool PermissionsAreEnforced() const {
        // Makes a file owner-read-only and tries to open it for appending; if that open succeeds,
        // the permission bits are not enforced for this user.
        const QString probe = PathOf(QStringLiteral("probe"));
        Put(probe, "x");
        QFile::setPermissions(probe, QFileDevice::ReadOwner);
        QFile f(probe);
        const bool enforced = !f.open(QIODevice::WriteOnly | QIODevice::Append);
        f.close();
        // The write bit is given back before removal so the probe can be deleted.
        QFile::setPermissions(probe, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(probe);
        return enforced;
    }
};

TEST_F(AtomicFile, WritesChunksInOrderAndLeavesNoTemporaryFile) {
    const QString path = PathOf(QStringLiteral("out.htm"));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(
        path,
        [](const ByteSink& sink, QString*) {
            // The chunks include empty ones and, through the s suffix, a string with an embedded
            // NUL; the expected nine bytes after "one " show that empty chunks add nothing and
            // that the NUL is kept.
            return sink("one ") && sink("") && sink("two\0three"s) && sink("");
        },
        &error))
        << error.toStdString();
    EXPECT_EQ(Get(path), "one two\0three"s);
    // Only the destination remains, so the temporary file was renamed or removed.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("out.htm")});
}

TEST_F(AtomicFile, ReplacingKeepsThePermissionBits) {
    const QString path = PathOf(QStringLiteral("page.htm"));
    Put(path, "old");
    // Group read is included so the check covers more than the owner's bits.
    const auto bits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, bits));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(Get(path), "new");
    // Owner, group and others (the "user" bits only repeat the owner's for us).
    EXPECT_EQ(QFile::permissions(path) & 0x7077, bits);
}

TEST_F(AtomicFile, ASymlinkedDestinationHasItsTargetReplacedAndStaysALink) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("real")));
    const QString target = PathOf(QStringLiteral("real/page.htm"));
    const QString dangling = PathOf(QStringLiteral("real/new.htm"));
    Put(target, "old");
    const QString link = PathOf(QStringLiteral("link.htm"));
    const QString danglingLink = PathOf(QStringLiteral("dangling.htm"));
    // The link target is relative, so it resolves against the link's own folder; the write has to
    // follow it to real/page.htm.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/page.htm"), link));  // relative link
    // This link points at a file that does not exist yet; writing through it must create the
    // target and leave the link in place.
    ASSERT_TRUE(QFile::link(dangling, danglingLink));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", &error)) << error.toStdString();
    ASSERT_TRUE(WriteFileAtomically(danglingLink, "made", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(danglingLink).isSymLink());
    EXPECT_EQ(Get(target), "new");
    EXPECT_EQ(Get(dangling), "made");
}

TEST_F(AtomicFile, AbandonedWriteLeavesTheDestinationAndNoTemporaryFile) {
    const QString path = PathOf(QStringLiteral("keep.htm"));
    Put(path, "precious");
    QString error;
    EXPECT_FALSE(WriteFileAtomically(
        path,
        [](const ByteSink& sink, QString* e) {
            // 200000 bytes go out before the callback reports failure; the sink's return value is
            // ignored here.
            sink(std::string(200000, 'x'));
            *e = QStringLiteral("keep.htm: cannot be written in this encoding");
            return false;
        },
        &error));
    // The callback's own message is passed back unchanged.
    EXPECT_EQ(error, QStringLiteral("keep.htm: cannot be written in this encoding"));
    EXPECT_EQ(Get(path), "precious");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("keep.htm")});
}

// Each failure message is the path, a colon and the system's text for the error: a missing parent
// folder, and a destination that is a folder.
TEST_F(AtomicFile, FailuresNameTheFileAndTheSystemsReason) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {PathOf(QStringLiteral("missing/out.htm")), QStringLiteral("No such file or directory")},
        {PathOf(QStringLiteral("folder")), QStringLiteral("Is a directory")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "x", &error));
        EXPECT_EQ(error, c.path + QStringLiteral(": ") + c.reason);
    }
    // Neither failure left anything behind, beside the folder or inside it.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("folder")});
    EXPECT_TRUE(QDir(PathOf(QStringLiteral("folder"))).isEmpty());
}

// Covers a file without its write bit and a writable file inside a folder without its write bit;
// both must fail and keep the old bytes.
TEST_F(AtomicFile, ReadOnlyFileOrFolderIsLeftAsItWas) {
    if (!PermissionsAreEnforced()) GTEST_SKIP() << "permission bits are not enforced for this user";
    const QString file = PathOf(QStringLiteral("readonly.htm"));
    Put(file, "old");
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    QString error;
    EXPECT_FALSE(WriteFileAtomically(file, "new", &error));
    EXPECT_EQ(error, file + QStringLiteral(": Permission denied"));
    EXPECT_EQ(Get(file), "old");

    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("locked")));
    const QString inLocked = PathOf(QStringLiteral("locked/page.htm"));
    Put(inLocked, "old");
    QFile::setPermissions(PathOf(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(WriteFileAtomically(inLocked, "new", &error));
    EXPECT_EQ(error, inLocked + QStringLiteral(": Permission denied"));
    EXPECT_EQ(Get(inLocked), "old");
    // The locked folder holds only the page, so no temporary file was left in it.
    EXPECT_EQ(QDir(PathOf(QStringLiteral("locked")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("page.htm")});
    // The write bit is restored so the temporary folder can be removed afterwards.
    QFile::setPermissions(PathOf(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(AtomicFile, CopyIsByteForByteAndReplacesTheDestination) {
    std::string bytes;
    // Since 7 and 256 share no factor, i * 7 % 256 runs through all 256 byte values, NUL and high
    // bytes included; for example i = 37 gives 259 % 256 = 3.
    for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
    const QString source = PathOf(QStringLiteral("source.bin"));
    const QString destination = PathOf(QStringLiteral("copy.bin"));
    Put(source, bytes);
    Put(destination, "old");
    QString error;
    ASSERT_TRUE(CopyFileAtomically(source, destination, &error)) << error.toStdString();
    EXPECT_EQ(Get(destination), bytes);
    // The source must be unchanged by the copy.
    EXPECT_EQ(Get(source), bytes);
}

TEST_F(AtomicFile, CopyOntoItselfLeavesTheFileAlone) {
    const QString source = PathOf(QStringLiteral("same.htm"));
    Put(source, "content");
    const QDateTime before = QFileInfo(source).lastModified();
    QString error;
    EXPECT_TRUE(CopyFileAtomically(source, source, &error));
    // Same file under a different spelling of the path, through "/./".
    EXPECT_TRUE(CopyFileAtomically(source, dir_.path() + QStringLiteral("/./same.htm"), &error));
    EXPECT_EQ(Get(source), "content");
    // An unchanged modification time shows the file was not rewritten, not just rewritten with the
    // same bytes.
    EXPECT_EQ(QFileInfo(source).lastModified(), before);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("same.htm")});
}

TEST_F(AtomicFile, CopyFromAMissingSourceNamesTheSourceAndTouchesNothing) {
    const QString source = PathOf(QStringLiteral("missing.htm"));
    const QString destination = PathOf(QStringLiteral("dest.htm"));
    Put(destination, "old");
    QString error;
    EXPECT_FALSE(CopyFileAtomically(source, destination, &error));
    // The error names the source, not the destination, and the destination keeps its old bytes.
    EXPECT_EQ(error, source + QStringLiteral(": No such file or directory"));
    EXPECT_EQ(Get(destination), "old");
}

}  // namespace
}  // namespace glyphveil
