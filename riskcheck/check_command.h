// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

namespace glyphveil {

// What `glyphveil --check` prints and how it ends.
struct CheckCommandResult {
    int exitCode = 0;  // 0 nothing readable at or below --fail-on, 1 something is, 2 an error
    QString out;       // stdout
    QString err;       // stderr
};

// Runs the harvester check over the arguments that follow --check:
// [--fail-on plain|references|percent] [--json] [--recursive] FILE...
// Folders are walked for *.htm and *.html with --recursive (an error without).
CheckCommandResult RunCheckCommand(const QStringList& args, const QString& programName);

}  // namespace glyphveil
