// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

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
// With print, the plain-text report of each page goes to it as soon as the
// page is checked (out stays empty), so the report of a page with hundreds of
// thousands of addresses is never held whole; the JSON report is one document
// and always comes in out.
CheckCommandResult RunCheckCommand(const QStringList& args, const QString& programName,
                                   const std::function<void(const QString&)>& print = {});

}  // namespace glyphveil
