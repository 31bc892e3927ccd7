// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "desktop/execute.h"
#include "tests/support/fake_services.h"

namespace glyphveil {
namespace {

using test::InstalledFakes;

// Real files for FindFile to find: "<dir>/a b/x" (a program), "<dir>/page.htm".
class ExecuteTest : public ::testing::Test {
protected:
    // The "a b" folder puts a space in the program's path. Only Program() is listed in
    // programFiles. The tests show that path started as a program, while Page() goes to the
    // opener.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("a b")));
        Touch(Program());
        Touch(Page());
        fakes_.programs.programFiles = {Program()};
    }

    // A failed ASSERT in a void helper returns only from the helper; the test itself goes on.
    static void Touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Program() const { return dir_.path() + QStringLiteral("/a b/x"); }
    QString Page() const { return dir_.path() + QStringLiteral("/page.htm"); }

    QTemporaryDir dir_;
    InstalledFakes fakes_;
};

// Arguments with spaces and quotes arrive as the same list, unjoined and unquoted. The working
// folder is passed through, and the opener is not used.
TEST_F(ExecuteTest, ProgramStartsWithItsArgumentsAsGiven) {
    FileLauncher launcher;
    const QStringList arguments{QStringLiteral("/B"), QStringLiteral("two words"),
                                QStringLiteral("\"q\"")};
    EXPECT_TRUE(launcher.Open(Program(), arguments, false, QStringLiteral("/work/dir")));
    ASSERT_EQ(fakes_.programs.starts.size(), 1u);
    EXPECT_EQ(fakes_.programs.starts[0].program, Program());
    EXPECT_EQ(fakes_.programs.starts[0].arguments, arguments);
    EXPECT_EQ(fakes_.programs.starts[0].workingFolder, QStringLiteral("/work/dir"));
    EXPECT_TRUE(fakes_.opener.opened.isEmpty());
}

// runningPolls 100 would make any wait poll, so zero polls shows documents are never waited on,
// even with true passed.
TEST_F(ExecuteTest, DocumentGoesToTheDesktopByItsExactNameAndIsNotWaitedFor) {
    fakes_.programs.runningPolls = 100;
    FileLauncher launcher;
    // Names a command line would take apart reach the desktop whole.
    const QString names[] = {Page(), dir_.path() + QStringLiteral("/a b/\"quoted\" page.htm"),
                             QStringLiteral("\"") + Page()};
    for (const QString& name : names) EXPECT_TRUE(launcher.Open(name, {}, true));
    EXPECT_EQ(fakes_.opener.opened, QStringList(std::begin(names), std::end(names)));
    EXPECT_TRUE(fakes_.programs.starts.empty());
    EXPECT_EQ(fakes_.programs.polls, 0);
}

// Every failure returns false, including an empty name and OpenDocument, and nothing polls.
TEST_F(ExecuteTest, FailsWhenNothingCanBeOpenedOrStarted) {
    fakes_.opener.succeed = false;
    fakes_.programs.startSucceeds = false;
    FileLauncher launcher;
    EXPECT_FALSE(launcher.Open(Page(), {}, true));
    EXPECT_FALSE(launcher.Open(Program(), {QStringLiteral("/B")}, true));
    EXPECT_FALSE(launcher.Open(QString()));
    EXPECT_FALSE(OpenDocument(Page()));
    EXPECT_EQ(fakes_.programs.polls, 0);
}

// Two polls report running and the third reports ended, giving 3. Without the third argument, Open
// does not poll.
TEST_F(ExecuteTest, WaitsUntilAStartedProgramHasEnded) {
    fakes_.programs.runningPolls = 2;
    FileLauncher launcher;
    EXPECT_TRUE(launcher.Open(Program(), {}, true));
    EXPECT_EQ(fakes_.programs.polls, 3);  // running, running, ended

    fakes_.programs.polls = 0;
    EXPECT_TRUE(launcher.Open(Program()));
    EXPECT_EQ(fakes_.programs.polls, 0);
}

// The launcher is deleted from inside its second poll. Open still returns true, and polling stops
// at exactly two.
TEST_F(ExecuteTest, DestroyingTheInstanceEndsItsWait) {
    fakes_.programs.runningPolls = 1000;
    auto* launcher = new FileLauncher;
    fakes_.programs.onPoll = [&] {
        if (fakes_.programs.polls == 2) delete launcher;
    };
    EXPECT_TRUE(launcher->Open(Program(), {}, true));
    EXPECT_EQ(fakes_.programs.polls, 2);
}

// The system folder always ends in '/', and is empty when there is none.
TEST_F(ExecuteTest, TempFolderIsTheSystemsWithASlash) {
    EXPECT_EQ(TempFolder(), fakes_.tempFiles.FolderPath());
    EXPECT_TRUE(TempFolder().endsWith(u'/'));
    fakes_.tempFiles.noFolder = true;
    EXPECT_EQ(TempFolder(), QString());
}

// Names are "pvw" plus one to four uppercase hex digits, not zero-padded. Each call creates an
// empty file with a different name.
TEST_F(ExecuteTest, TempFilesAreNewEmptyAndDistinct) {
    const QRegularExpression name(QStringLiteral("^pvw[0-9A-F]{1,4}\\.tmp$"));
    const QString first = GetTempFile();
    const QString second = GetTempFile();
    for (const QString& path : {first, second}) {
        const QFileInfo info(path);
        EXPECT_EQ(info.path() + u'/', fakes_.tempFiles.FolderPath());
        EXPECT_TRUE(name.match(info.fileName()).hasMatch()) << path.toStdString();
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
    }
    EXPECT_NE(first, second);
}

// With FFFF and 1 taken, the search from FFFF wraps to the low numbers and ends at 2. The dangling
// link pvw1 counts as taken, and its target is not created.
TEST_F(ExecuteTest, TempFileSkipsTakenNamesAndWrapsAround) {
    const QString folder = fakes_.tempFiles.FolderPath();
    Touch(folder + QStringLiteral("pvwFFFF.tmp"));
    ASSERT_TRUE(
        QFile::link(folder + QStringLiteral("elsewhere"), folder + QStringLiteral("pvw1.tmp")));
    EXPECT_EQ(GetTempFile(fakes_.tempFiles, 0xFFFF), folder + QStringLiteral("pvw2.tmp"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("elsewhere")));
    EXPECT_EQ(GetTempFile(fakes_.tempFiles, 0xAB), folder + QStringLiteral("pvwAB.tmp"));
}

// Without a folder, or when creating fails, the result is empty and no file is left behind.
TEST_F(ExecuteTest, NoTempFileWithoutAFolderOrWhenCreationFails) {
    fakes_.tempFiles.noFolder = true;
    EXPECT_EQ(GetTempFile(), QString());
    fakes_.tempFiles.noFolder = false;
    fakes_.tempFiles.failCreates = true;
    EXPECT_EQ(GetTempFile(), QString());
    EXPECT_TRUE(QDir(fakes_.tempFiles.FolderPath()).isEmpty());
}

}  // namespace
}  // namespace glyphveil
