// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace glyphveil {

// What one run of the program is, decided from its command line alone.
enum class RunKind {
    BatchFix,     // /E source destination: encode the plain addresses of a page
    PageEncode,   // /FE source destination: encode a whole page
    Agent,        // /B: the clipboard agent in the notification area
    RiskChecker,  // a command line naming an existing file
    MainWindow,   // plain start, "NoShowMenu" = 1
    Launcher,     // plain start, any other "NoShowMenu"
    Help,         // --help
    Version,      // --version
    Check,        // --check ...: the harvester check of pages, no window
    Encode,       // --encode ...: the main window's conversion of standard input, no window
};

struct RunRequest {
    RunRequest() = default;
    RunRequest(RunKind runKind, QString sourceFile = {}, QString destinationFile = {},
               QString checkedPath = {})
        : kind(runKind),
          source(std::move(sourceFile)),
          destination(std::move(destinationFile)),
          path(std::move(checkedPath)) {}

    RunKind kind = RunKind::MainWindow;
    QString source;         // BatchFix, PageEncode: without surrounding quotes, may be empty
    QString destination;    // BatchFix, PageEncode: without surrounding quotes, may be empty
    QString path;           // RiskChecker: the file the command line names
    QStringList arguments;  // Check, Encode: the words after the switch; BatchFix, PageEncode:
                            // after the two names

    bool operator==(const RunRequest&) const = default;
};

// Integer setting reader with the cIniControl::ReadInt contract.
using IntSettingReader =
    std::function<int(const QString& section, const QString& entry, int defaultValue)>;
// True when the named file can be found (FindFile).
using FileFinder = std::function<bool(const QString& name)>;

// Decides the run from argv[1..]. The first argument is compared
// case-sensitively with the switches; /E and /FE take their two file names
// from the next two arguments and ignore the rest (all their words are kept
// in arguments too, for the options of a run over a folder). Anything else is read as
// the path of a file to check, and without such a file the "NoShowMenu"
// setting chooses between the main window and the launcher.
RunRequest DecideRun(const QStringList& args, const IntSettingReader& readSetting,
                     const FileFinder& findFile);

// The same against the process's settings file and FindFile.
RunRequest DecideRun(const QStringList& args);

// True for the runs that finish without any window (and so without a display).
bool RunsWithoutWindows(RunKind kind);

// --help and --version texts, each ending in a newline.
QString UsageText(const QString& programName);
QString VersionText(const QString& programName);

}  // namespace glyphveil
