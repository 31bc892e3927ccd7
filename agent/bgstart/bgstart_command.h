// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace glyphveil {

// What the companion launcher bgstart runs: the program beside it with the
// agent switch, in its folder.
struct AgentCommand {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

AgentCommand BgStartCommand(const QString& ownFolder);

// Starts the command (never through a shell). Returns the exit status for
// bgstart: 0 when started, 1 with the reason in *error otherwise.
using CommandStarter = std::function<bool(const AgentCommand&, QString* error)>;
int RunBgStart(const QString& ownFolder, const CommandStarter& start, QString* error);

// The real starter: a detached process.
bool StartDetached(const AgentCommand& command, QString* error);

}  // namespace glyphveil
