// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/paths.h"

namespace glyphveil {
namespace {

// Each row gives one input and what AddSlash, StripSlash and FolderOf must return for it. An empty
// path gains a lone "/" but has an empty folder, a bare name like "a.htm" has no folder at all,
// and "//" loses only one trailing slash.
TEST(Paths, SlashHelpers) {
    const struct {
        QString path, added, stripped, folder;
    } cases[] = {
        {"", "/", "", ""},
        {"/", "/", "/", "/"},
        {"/x", "/x/", "/x", "/"},
        {"/x/", "/x/", "/x", "/x/"},
        {"/x/y.htm", "/x/y.htm/", "/x/y.htm", "/x/"},
        {"a.htm", "a.htm/", "a.htm", ""},
        {"//", "//", "/", "//"},
    };
    for (const auto& c : cases) {
        // The streamed path names the failing row, since the three checks share one table.
        EXPECT_EQ(AddSlash(c.path), c.added) << c.path.toStdString();
        EXPECT_EQ(StripSlash(c.path), c.stripped) << c.path.toStdString();
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path.toStdString();
    }
}

// A relative path is taken against the base as a folder, whether or not the base ends in a slash,
// and an absolute path ignores the base. Worked example: "../../x/a.htm" against "/p/q/r/" climbs
// twice, from "/p/q/r/" to "/p/q/" to "/p/", then appends "x/a.htm" to give "/p/x/a.htm".
TEST(Paths, ResolvePath) {
    const struct {
        QString path, base, resolved;
    } cases[] = {
        // The documented examples, with '/' for '\' and for a drive's root.
        {"../b.htm", "/x/y", "/x/b.htm"},
        {"/z.htm", "/x", "/z.htm"},
        {"a.h", "/x/", "/x/a.h"},
        {"../../../a.htm", "/x/", "/a.htm"},
        // Climbing stops at the root, which is never stripped.
        {"../a.htm", "/", "/a.htm"},
        {"../../x/a.htm", "/p/q/r/", "/p/x/a.htm"},
        // Only leading "../" climbs, and only with something after it.
        {"../", "/x/y/", "/x/y/../"},
        {"..", "/x/y", "/x/y/.."},
        {"sub/../a.htm", "/x/", "/x/sub/../a.htm"},
        {"./a.htm", "/x", "/x/./a.htm"},
        {"", "/x", "/x/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.path, c.base), c.resolved)
            << c.path.toStdString() << " against " << c.base.toStdString();
}

// CurrentFolder is the working folder with a trailing slash added.
TEST(Paths, FoldersEndInASlash) {
    EXPECT_EQ(CurrentFolder(), QDir::currentPath() + QLatin1Char('/'));
    // The fallback below can only be seen while no application object exists, and Qt allows one at
    // a time, so a leftover from another test makes the check impossible.
    if (QCoreApplication::instance()) GTEST_SKIP() << "another test left an application object";
    // With no application object, AppFolder falls back to the current folder.
    EXPECT_EQ(AppFolder(), CurrentFolder());  // without an application object
    int argc = 1;
    char name[] = "glyphveil_frame_tests";
    char* argv[] = {name, nullptr};
    // The application object lives on this stack frame, so it is gone before the next test asks
    // QCoreApplication::instance().
    QCoreApplication app(argc, argv);
    EXPECT_EQ(AppFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

// Each test runs with the working folder switched to a fresh temporary folder, so relative names
// resolve inside it. TearDown puts the old folder back.
class FindFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Saved before switching, because TearDown needs it to restore the process-wide working
        // folder.
        saved_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    // TearDown runs before dir_ is destroyed, so the temporary folder is no longer current when it
    // is removed.
    void TearDown() override { QDir::setCurrent(saved_); }

    // Opening for writing creates an empty file. A failed ASSERT here leaves only this helper, not
    // the calling test.
    static void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir_;
    QString saved_;
};

// Lookups are made from the current folder. A bare name is not searched for in subfolders, a name
// with a folder part is used exactly as given, and a folder never counts as a file.
TEST_F(FindFileTest, FindsFilesWhereTheNamePoints) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("sub/folder")));
    Touch(QStringLiteral("here.htm"));
    Touch(QStringLiteral("sub/there.htm"));
    const struct {
        QString name;
        bool found;
    } cases[] = {
        {"here.htm", true},                 // bare name, current folder
        {dir_.filePath("here.htm"), true},  // absolute
        {"sub/there.htm", true},            // relative with a folder part
        {"./sub/there.htm", true},
        {"there.htm", false},     // bare names are not searched for below
        {"sub/here.htm", false},  // a folder part is taken as given
        {"sub", false},           // a folder is not a file
        {"sub/folder", false},
        {"missing.htm", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FindFile(c.name), c.found) << c.name.toStdString();
}

// FindFile accepts a path of 260 characters and refuses one of 261, even when that file exists.
TEST_F(FindFileTest, NamesOverTheLengthLimitAreNotFound) {
    // An existing file whose name is 261 characters long, and one of 260.
    QString folder = dir_.path();
    // Each step adds 11 characters, so the loop ends with a folder path of at least 200
    // characters, each level created on disk.
    while (folder.size() < 200) {
        folder += QStringLiteral("/dddddddddd");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // The length is folder + 1 + (260 - folder), which is 261 whatever the folder came to. For a
    // 205-character folder, the name is 55 'f' characters.
    const QString longName =
        folder + QLatin1Char('/') + QString(260 - folder.size(), QLatin1Char('f'));
    ASSERT_EQ(longName.size(), 261);
    // Dropping the last 'f' gives a different, sibling file exactly at the limit.
    const QString limitName = longName.left(260);
    Touch(longName);
    Touch(limitName);
    EXPECT_FALSE(FindFile(longName));
    EXPECT_TRUE(FindFile(limitName));
}

// A bare name that is absent from the current folder is still found beside the program, and it
// stops being found once that file is removed.
TEST_F(FindFileTest, ABareNameIsAlsoLookedForInTheProgramsFolder) {
    if (QCoreApplication::instance()) GTEST_SKIP() << "another test left an application object";
    int argc = 1;
    char name[] = "glyphveil_frame_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // If the two folders were the same, the probe would be found in the current folder and the
    // test would prove nothing.
    ASSERT_NE(AppFolder(), CurrentFolder());
    const QString fileName =
        QStringLiteral("find-file-probe-%1.htm").arg(QCoreApplication::applicationPid());
    const QString beside = AppFolder() + fileName;
    QFile probe(beside);
    if (!probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "the program's folder is read-only";
    probe.close();
    EXPECT_TRUE(FindFile(fileName));
    // The second lookup shows that the earlier success came from the file beside the program.
    QFile::remove(beside);
    EXPECT_FALSE(FindFile(fileName));
}

}  // namespace
}  // namespace glyphveil
