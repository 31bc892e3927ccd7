// SPDX-License-Identifier: MIT
#include "agent/agent_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

namespace glyphveil::test {
namespace {

// The local server needs an event dispatcher.
struct CoreApp {
    int argc = 1;
    char name[16] = "agent_tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST(AgentInstance, OneClaimPerFolderAndAStaleLockIsTakenOver) {
    CoreApp core;
    QTemporaryDir dir;
    {
        AgentInstance first(dir.path());
        EXPECT_EQ(first.TryClaim(), AgentInstance::Claim::Claimed);
        AgentInstance second(dir.path());
        EXPECT_EQ(second.TryClaim(), AgentInstance::Claim::AlreadyRunning);
    }
    // A crashed agent leaves its lock (naming a process that is gone) and
    // its socket file behind.
    QFile stale(AgentInstance::LockPath(dir.path()));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999999\nglyphveil\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    QFile socket(AgentInstance::SocketPath(dir.path()));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    AgentInstance next(dir.path());
    QString error;
    EXPECT_EQ(next.TryClaim(&error), AgentInstance::Claim::Claimed) << error.toStdString();
}

TEST(AgentInstance, QuitWithoutAnAgentSaysSo) {
    CoreApp core;
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(AgentInstance::RequestQuit(dir.path(), 500, &error));
    EXPECT_EQ(error, "no clipboard agent is running");
}

}  // namespace
}  // namespace glyphveil::test
