// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "platform/gui/program_starter.h"

namespace glyphveil {
namespace {

class QtProgramStarterTest : public ::testing::Test {
protected:
    // The temporary directory can fail to be created; every test writes into it.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Writes the content and sets owner read and write permissions, plus execute when asked.
    // Returns the file's full path.
    QString Write(const char* name, const QByteArray& content, bool executable) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) mode |= QFile::ExeOwner;
        file.setPermissions(mode);
        return path;
    }

    // Waits (at most a few seconds) until the process has ended.
    static bool EndsSoon(QtProgramStarter& starter, ProgramStarter::ProcessId process) {
        // Checks every 20 ms for up to five seconds and gives false if the process is still
        // running by then.
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            if (!starter.IsRunning(process)) return true;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir dir_;
    QtProgramStarter starter_;
};

TEST_F(QtProgramStarterTest, StartsWithArgumentsAndWorkingFolderAndSeesTheEnd) {
    // The script records its working folder and first argument, then lingers.
    const QString script = Write("record", "#!/bin/sh\npwd > \"$1\"\nsleep 0.3\n", true);
    const QString out = dir_.filePath(QStringLiteral("out file.txt"));
    const auto process = starter_.Start(script, {out}, dir_.path());
    ASSERT_TRUE(process.has_value());
    // The 0.3 s sleep keeps the script alive long enough for this check right after Start.
    EXPECT_TRUE(starter_.IsRunning(*process));
    ASSERT_TRUE(EndsSoon(starter_, *process));
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // pwd prints the working folder, so the trimmed output must equal the folder passed to Start.
    EXPECT_EQ(result.readAll().trimmed(), dir_.path().toLocal8Bit());
}

TEST_F(QtProgramStarterTest, ProgramThatCannotStartGivesNothing) {
    // A missing file, an executable-marked page and an empty path must each give no process id.
    EXPECT_FALSE(starter_.Start(dir_.filePath(QStringLiteral("missing")), {}, {}).has_value());
    EXPECT_FALSE(starter_.Start(Write("page.htm", "<html>", true), {}, {}).has_value());
    EXPECT_FALSE(starter_.Start({}, {}, {}).has_value());
    // An id never returned by Start must not count as running.
    EXPECT_FALSE(starter_.IsRunning(0));
}

TEST_F(QtProgramStarterTest, OnlyExecutableBinariesAndScriptsAreProgramFiles) {
    EXPECT_TRUE(starter_.IsProgramFile(Write("script", "#!/bin/sh\n", true)));
    EXPECT_FALSE(starter_.IsProgramFile(Write("plain-script", "#!/bin/sh\n", false)));
    // Files on a FAT stick all carry the execute bit; a page is still a page.
    EXPECT_FALSE(starter_.IsProgramFile(Write("page.htm", "<html></html>", true)));
    EXPECT_FALSE(starter_.IsProgramFile(dir_.path()));
    EXPECT_FALSE(starter_.IsProgramFile(dir_.filePath(QStringLiteral("missing"))));
    const QString binary = QStandardPaths::findExecutable(QStringLiteral("true"));
    // The system's "true" binary is checked only where it is found on PATH.
    if (!binary.isEmpty()) {
        EXPECT_TRUE(starter_.IsProgramFile(binary));
    }
}

}  // namespace
}  // namespace glyphveil
