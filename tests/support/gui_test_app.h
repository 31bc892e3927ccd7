// SPDX-License-Identifier: MIT
#pragma once

class QApplication;

namespace glyphveil::test {

// The test binary's one QApplication, made on the first call on the offscreen
// platform (unless QT_QPA_PLATFORM says otherwise).
QApplication& GuiTestApplication();
// Ends it (after the last test; widgets must be gone by then).
void EndGuiTestApplication();

// Runs the event loop for ms milliseconds (lets queued signals and timers fire).
void ProcessEventsFor(int ms);

}  // namespace glyphveil::test
