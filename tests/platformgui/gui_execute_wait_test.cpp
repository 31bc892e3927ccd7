// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include "desktop/execute.h"
#include "tests/support/fake_services.h"

namespace glyphveil {
namespace {

// The wait for a started program, with a real event loop around it.
class ExecuteWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listing kProgram marks it as a program file for the fakes, so Open starts it instead of
        // handing it to a viewer.
        fakes_.programs.programFiles = {kProgram};
        fakes_.programs.runningPolls = 30;  // three seconds, unless ended earlier
    }
    const QString kProgram = QStringLiteral("/opt/viewer/bin/viewer");
    test::InstalledFakes fakes_;
};

TEST_F(ExecuteWaitTest, InterfaceKeepsRunningWhileWaiting) {
    bool timerFired = false;
    QTimer::singleShot(150, [&] {
        timerFired = true;
        fakes_.programs.runningPolls = 0;  // the program ends
    });
    FileLauncher launcher;
    // With waiting on, Open returns only after the program ends. The timer firing before that
    // shows the event loop kept running during the wait.
    EXPECT_TRUE(launcher.Open(kProgram, {}, true));
    EXPECT_TRUE(timerFired);
    // The fake would run 30 polls. Fewer than 10 shows the wait ended soon after the timer stopped
    // the program.
    EXPECT_LT(fakes_.programs.polls, 10);
}

TEST_F(ExecuteWaitTest, WindowDeletedDuringTheWaitEndsIt) {
    struct Window : QObject {
        FileLauncher launcher;
    };
    auto* window = new Window;
    bool deleted = false;
    QObject::connect(window, &QObject::destroyed, [&] { deleted = true; });
    // deleteLater takes effect only inside an event loop. Deletion before Open returns shows the
    // wait processes deferred deletes and stops once its owner is gone.
    QTimer::singleShot(150, window, [window] { window->deleteLater(); });

    EXPECT_TRUE(window->launcher.Open(kProgram, {}, true));
    EXPECT_TRUE(deleted);
    EXPECT_LT(fakes_.programs.polls, 10);
}

}  // namespace
}  // namespace glyphveil
