// SPDX-License-Identifier: MIT
#pragma once
#include "frame/startup.h"

namespace glyphveil {

// Runs the windowed kinds of run (main window, launcher, risk checker, agent).
// Called after start-up has let go of its QCoreApplication, so it may create
// the QApplication the windows need. Returns the process's exit status.
int RunInteractive(const RunRequest& request, int argc, char** argv);

}  // namespace glyphveil
