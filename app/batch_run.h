// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include "frame/startup.h"

namespace glyphveil {

// Runs a kind of run that needs no window (/FE, /E, --check, --help,
// --version) and returns the exit status: 0 success, 1 a file could not be
// read or written, 2 a file name is missing (--check: see RunCheckCommand).
// Success prints nothing for /FE and /E; a failure prints one line
// "<program>: ..." on stderr.
int RunWithoutWindows(const RunRequest& request, const QString& programName);

}  // namespace glyphveil
