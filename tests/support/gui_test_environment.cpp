// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include "tests/support/gui_test_app.h"

namespace {

// Notices of the headless platform and of the machine the tests run on, not
// faults of the program: the offscreen plugin can't raise or grab and has no
// tray window for Qt's own tray icon to follow, and a root shell often has
// no runtime folder.
bool IsEnvironmentNotice(const QString& message) {
    static const char* const kNotices[] = {
        "This plugin does not support",
        "QPlatformNativeInterface::systemTrayWindowChanged",
        "QStandardPaths: XDG_RUNTIME_DIR",
        "QStandardPaths: runtime directory",
    };
    for (const char* notice : kNotices)
        if (message.contains(QLatin1String(notice))) return true;
    return false;
}

// A Qt warning in a GUI test is a fault of the code under test (a signal that
// doesn't exist, a layout set twice, a widget parented across threads), so
// it fails the test that caused it instead of scrolling by unread.
void FailOnQtWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (IsEnvironmentNotice(message)) return;
    ADD_FAILURE() << "Qt warning: " << message.toStdString();
}

class GuiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        glyphveil::test::GuiTestApplication();
        qInstallMessageHandler(FailOnQtWarning);
    }
    void TearDown() override {
        qInstallMessageHandler(nullptr);
        glyphveil::test::EndGuiTestApplication();
    }
};

// Registered before main() runs, so every GUI test binary that links this
// object gets its QApplication without writing a main of its own.
[[maybe_unused]] ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

}  // namespace
