// SPDX-License-Identifier: MIT
#include "agent/bgstart/bgstart_command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace glyphveil::test {
namespace {

TEST(BgStart, StartsTheProgramBesideItWithTheAgentSwitch) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/with space");
    std::vector<AgentCommand> started;
    const auto starter = [&](const AgentCommand& command, QString*) {
        started.push_back(command);
        return true;
    };
    QString error;
    // No program there: a clear reason, nothing started.
    EXPECT_EQ(RunBgStart(folder, starter, &error), 1);
    EXPECT_TRUE(error.contains("no such program")) << error.toStdString();
    EXPECT_TRUE(started.empty());

    ASSERT_TRUE(QDir().mkpath(folder));
    QFile program(folder + QStringLiteral("/glyphveil"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    EXPECT_EQ(RunBgStart(folder + u'/', starter, &error), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, folder + QStringLiteral("/glyphveil"));
    EXPECT_EQ(started[0].arguments, QStringList{"/B"});
    EXPECT_EQ(started[0].workingFolder, folder);

    const auto refusing = [](const AgentCommand&, QString* why) {
        *why = QStringLiteral("refused");
        return false;
    };
    EXPECT_EQ(RunBgStart(folder, refusing, &error), 1);
    EXPECT_TRUE(error.endsWith("refused"));
}

// An installed tree keeps bgstart out of bin/: each finds the other across
// bin/ and libexec/glyphveil/, while a build folder keeps them side by side.
TEST(BgStart, FindsTheProgramAndItsCompanionInAnInstalledTree) {
    QTemporaryDir dir;
    const QString bin = dir.path() + QStringLiteral("/usr/bin");
    const QString libexec = dir.path() + QStringLiteral("/usr/libexec/glyphveil");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(libexec));
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // Nothing installed yet: the path beside the program.
    EXPECT_EQ(CompanionLauncherPath(bin + u'/'), bin + QStringLiteral("/bgstart"));
    ASSERT_TRUE(touch(bin + QStringLiteral("/glyphveil")) &&
                touch(libexec + QStringLiteral("/bgstart")));
    EXPECT_EQ(CompanionLauncherPath(bin + u'/'), libexec + QStringLiteral("/bgstart"));
    const AgentCommand command = BgStartCommand(libexec);
    EXPECT_EQ(command.program, bin + QStringLiteral("/glyphveil"));
    EXPECT_EQ(command.workingFolder, bin);
    // A copied build folder: both beside each other win.
    ASSERT_TRUE(touch(bin + QStringLiteral("/bgstart")));
    EXPECT_EQ(CompanionLauncherPath(bin), bin + QStringLiteral("/bgstart"));
}

}  // namespace
}  // namespace glyphveil::test
