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

}  // namespace
}  // namespace glyphveil::test
