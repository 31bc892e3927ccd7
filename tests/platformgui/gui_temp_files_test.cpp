// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "desktop/execute.h"
#include "platform/gui/temp_files.h"

namespace glyphveil {
namespace {

// The real implementation, pointed at a private folder through TMPDIR.
class QtTempFilesTest : public ::testing::Test {
protected:
    // TMPDIR is pointed at this test's folder so that QtTempFiles works inside it; the old value
    // is kept for TearDown.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        saved_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir_.path().toLocal8Bit());
    }
    void TearDown() override {
        // A null saved value means TMPDIR was unset, so it is unset again rather than set to an
        // empty string.
        if (saved_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved_);
    }
    QString InDir(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST_F(QtTempFilesTest, FolderIsTheSystemsTempFolderWithASlash) {
    QtTempFiles files;
    // Folder reads TMPDIR on each call: the same object returns an empty string once TMPDIR names
    // a missing folder.
    EXPECT_EQ(files.Folder(), dir_.path() + u'/');
    qputenv("TMPDIR", InDir("missing").toLocal8Bit());
    // A temporary folder that isn't there is no temporary folder.
    EXPECT_EQ(files.Folder(), QString());
}

TEST_F(QtTempFilesTest, CreatesOnlyNewOwnerOnlyFilesAndNeverFollowsLinks) {
    QtTempFiles files;
    const QString path = InDir("pvw1.tmp");
    EXPECT_EQ(files.CreateNew(path), TempFiles::CreateResult::Created);
    const QFileInfo created(path);
    EXPECT_EQ(created.size(), 0);
    // A new file must be closed to everyone but its owner: group read, other read and other write
    // must all be clear.
    EXPECT_EQ(created.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // CreateNew never reuses a path; asking again for an existing file reports Exists.
    EXPECT_EQ(files.CreateNew(path), TempFiles::CreateResult::Exists);

    // A planted link, dangling or pointing at someone's file, stays as it is.
    const QString dangling = InDir("pvw2.tmp");
    // The link's target does not exist, and CreateNew must not create it by writing through the
    // link.
    ASSERT_TRUE(QFile::link(InDir("target"), dangling));
    EXPECT_EQ(files.CreateNew(dangling), TempFiles::CreateResult::Exists);
    EXPECT_FALSE(QFileInfo::exists(InDir("target")));

    QFile victim(InDir("victim"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    ASSERT_TRUE(QFile::link(InDir("victim"), InDir("pvw3.tmp")));
    EXPECT_EQ(files.CreateNew(InDir("pvw3.tmp")), TempFiles::CreateResult::Exists);
    // Size 4 is the "keep" written above, so the linked file was neither truncated nor written.
    EXPECT_EQ(QFileInfo(InDir("victim")).size(), 4);

    // A missing parent folder reports Failed rather than Exists.
    EXPECT_EQ(files.CreateNew(InDir("no/such/folder.tmp")), TempFiles::CreateResult::Failed);
}

TEST_F(QtTempFilesTest, RegisteredFilesGoWhenTheServiceEnds) {
    const QString page = InDir("pvw7.tmp.htm");
    {
        QtTempFiles files;
        ASSERT_EQ(files.CreateNew(page), TempFiles::CreateResult::Created);
        // Registering a path twice, or a file that never existed, is accepted; removal happens
        // when files is destroyed, not before.
        files.RemoveAtExit(page);
        files.RemoveAtExit(page);
        files.RemoveAtExit(InDir("already-gone"));
        EXPECT_TRUE(QFileInfo::exists(page));
    }
    EXPECT_FALSE(QFileInfo::exists(page));
}

TEST_F(QtTempFilesTest, GetTempFileMakesDistinctFilesInTheRealFolder) {
    QtTempFiles files;
    // The number appears in hexadecimal in the name, so 0x1234 gives pvw1234.tmp; because that
    // file now exists, the next call moves on to pvw1235.tmp.
    const QString first = GetTempFile(files, 0x1234);
    const QString second = GetTempFile(files, 0x1234);
    EXPECT_EQ(first, InDir("pvw1234.tmp"));
    EXPECT_EQ(second, InDir("pvw1235.tmp"));
    EXPECT_TRUE(QFileInfo(first).isFile());
    EXPECT_TRUE(QFileInfo(second).isFile());
}

}  // namespace
}  // namespace glyphveil
