// SPDX-License-Identifier: MIT
#include "tests/support/gui_test_app.h"

#include <QApplication>
#include <QTest>

namespace glyphveil::test {

namespace {
QApplication* app = nullptr;
}  // namespace

QApplication& GuiTestApplication() {
    if (!app) {
        // Offscreen is set only when the variable is unset or empty, so a run can still choose
        // another platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QApplication keeps references to argc and argv for as long as
        // it lives.
        static int argc = 1;
        static char name[] = "glyphveil-tests";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    return *app;
}

void EndGuiTestApplication() {
    delete app;
    app = nullptr;
}

void ProcessEventsFor(int ms) { QTest::qWait(ms); }

}  // namespace glyphveil::test
