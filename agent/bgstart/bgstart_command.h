// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace glyphveil {

// What the companion launcher bgstart runs: the program with the agent
// switch, in the program's folder. In a build folder (or a copy of one) the
// two sit side by side; installed, bgstart lives in libexec/glyphveil/ and the
// program in bin/.
struct AgentCommand {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

AgentCommand BgStartCommand(const QString& ownFolder);

// Where the program in programFolder finds its companion launcher: beside it,
// else in the installed libexec folder. When neither exists, the path beside
// the program (what a build folder would hold).
QString CompanionLauncherPath(const QString& programFolder);

// Starts the command (never through a shell). Returns the exit status for
// bgstart: 0 when started, 1 with the reason in *error otherwise.
using CommandStarter = std::function<bool(const AgentCommand&, QString* error)>;
int RunBgStart(const QString& ownFolder, const CommandStarter& start, QString* error);

// The real starter: a detached process.
bool StartDetached(const AgentCommand& command, QString* error);

}  // namespace glyphveil
