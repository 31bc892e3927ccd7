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
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("a b")));
        Touch(Program());
        Touch(Page());
        fakes_.programs.programFiles = {Program()};
    }

    static void Touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Program() const { return dir_.path() + QStringLiteral("/a b/x"); }
    QString Page() const { return dir_.path() + QStringLiteral("/page.htm"); }

    QTemporaryDir dir_;
    InstalledFakes fakes_;
};

TEST_F(ExecuteTest, SplitsCommandLinesIntoFileAndParameters) {
    const QString program = Program();
    const QString page = Page();
    struct Case {
        QString line;
        QString file;
        QString parameters;
    };
    const Case cases[] = {
        // Quoted: the text between the quotes, the rest (with its space) as parameters.
        {u'"' + program + QStringLiteral("\" /B"), program, QStringLiteral(" /B")},
        {u'"' + program + u'"', program, {}},
        // Unquoted: the first space-ended prefix that exists ("<dir>/a" does not).
        {program + QStringLiteral(" /B -x"), program, QStringLiteral("/B -x")},
        {page + QStringLiteral(" extra"), page, QStringLiteral("extra")},
        // Nothing found: the whole line is the file.
        {dir_.path() + QStringLiteral("/none here"), dir_.path() + QStringLiteral("/none here"), {}},
        // A leading space turns the search off.
        {u' ' + page + QStringLiteral(" x"), u' ' + page + QStringLiteral(" x"), {}},
        // An unclosed quote: the rest of the line.
        {u'"' + page, page, {}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        const ShellCommand split = SplitShellCommand(c.line);
        EXPECT_EQ(split.file, c.file) << c.line.toStdString();
        EXPECT_EQ(split.parameters, c.parameters) << c.line.toStdString();
    }
}

TEST_F(ExecuteTest, QuotedProgramStartsWithItsParameters) {
    cExecute execute;
    EXPECT_TRUE(execute.ShellX(u'"' + Program() + QStringLiteral("\" /B"), 1, nullptr, false, {}));
    ASSERT_EQ(fakes_.programs.starts.size(), 1u);
    EXPECT_EQ(fakes_.programs.starts[0].program, Program());
    EXPECT_EQ(fakes_.programs.starts[0].arguments, QStringList{QStringLiteral("/B")});
    EXPECT_TRUE(fakes_.opener.opened.isEmpty());
}

TEST_F(ExecuteTest, DocumentGoesToTheDesktopAndIsNotWaitedFor) {
    fakes_.programs.runningPolls = 100;
    cExecute execute;
    EXPECT_TRUE(execute.ShellX(Page(), 1, nullptr, true, {}));
    EXPECT_EQ(fakes_.opener.opened, QStringList{Page()});
    EXPECT_TRUE(fakes_.programs.starts.empty());
    EXPECT_EQ(fakes_.programs.polls, 0);
}

TEST_F(ExecuteTest, UnopenableLineStartsAsProgramSplitLikeACommandLine) {
    fakes_.opener.succeed = false;
    cExecute execute;
    const QString line = QStringLiteral("viewer --page \"my page.htm\"");
    EXPECT_TRUE(execute.ShellX(line, 1, nullptr, false, QStringLiteral("/work/dir")));
    EXPECT_EQ(fakes_.opener.opened, QStringList{line});
    ASSERT_EQ(fakes_.programs.starts.size(), 1u);
    EXPECT_EQ(fakes_.programs.starts[0].program, QStringLiteral("viewer"));
    EXPECT_EQ(fakes_.programs.starts[0].arguments,
              (QStringList{QStringLiteral("--page"), QStringLiteral("my page.htm")}));
    EXPECT_EQ(fakes_.programs.starts[0].workingFolder, QStringLiteral("/work/dir"));
}

TEST_F(ExecuteTest, FailsWhenNothingCanBeOpenedOrStarted) {
    fakes_.opener.succeed = false;
    fakes_.programs.startSucceeds = false;
    cExecute execute;
    EXPECT_FALSE(execute.ShellX(Page(), 1, nullptr, true, {}));
    EXPECT_FALSE(execute.ShellX(u'"' + Program() + QStringLiteral("\" /B"), 1, nullptr, true, {}));
    EXPECT_FALSE(execute.ShellX({}, 1, nullptr, false, {}));
    EXPECT_EQ(fakes_.programs.polls, 0);
}

TEST_F(ExecuteTest, WaitsUntilAStartedProgramHasEnded) {
    fakes_.programs.runningPolls = 2;
    cExecute execute;
    EXPECT_TRUE(execute.ShellX(Program(), 1, nullptr, true, {}));
    EXPECT_EQ(fakes_.programs.polls, 3);  // running, running, ended

    fakes_.programs.polls = 0;
    EXPECT_TRUE(execute.ShellX(Program(), 1, nullptr, false, {}));
    EXPECT_EQ(fakes_.programs.polls, 0);
}

TEST_F(ExecuteTest, DestroyingTheInstanceEndsItsWait) {
    fakes_.programs.runningPolls = 1000;
    auto* execute = new cExecute;
    fakes_.programs.onPoll = [&] {
        if (fakes_.programs.polls == 2) delete execute;
    };
    EXPECT_TRUE(execute->ShellX(Program(), 1, nullptr, true, {}));
    EXPECT_EQ(fakes_.programs.polls, 2);
}

TEST_F(ExecuteTest, TempFolderIsTheSystemsWithASlash) {
    EXPECT_EQ(TempFolder(), fakes_.tempFiles.FolderPath());
    EXPECT_TRUE(TempFolder().endsWith(u'/'));
    fakes_.tempFiles.noFolder = true;
    EXPECT_EQ(TempFolder(), QString());
}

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

TEST_F(ExecuteTest, TempFileSkipsTakenNamesAndWrapsAround) {
    const QString folder = fakes_.tempFiles.FolderPath();
    Touch(folder + QStringLiteral("pvwFFFF.tmp"));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("elsewhere"), folder + QStringLiteral("pvw1.tmp")));
    EXPECT_EQ(GetTempFile(fakes_.tempFiles, 0xFFFF), folder + QStringLiteral("pvw2.tmp"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("elsewhere")));
    EXPECT_EQ(GetTempFile(fakes_.tempFiles, 0xAB), folder + QStringLiteral("pvwAB.tmp"));
}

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
