// SPDX-License-Identifier: MIT
#include "agent/bgstart/bgstart_command.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace glyphveil {

AgentCommand BgStartCommand(const QString& ownFolder) {
    QString folder = QDir::cleanPath(ownFolder);
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("glyphveil.exe");
#else
    const QString program = QStringLiteral("glyphveil");
#endif
    return {folder + u'/' + program, {QStringLiteral("/B")}, folder};
}

int RunBgStart(const QString& ownFolder, const CommandStarter& start, QString* error) {
    const AgentCommand command = BgStartCommand(ownFolder);
    const QFileInfo program(command.program);
    if (!program.isFile() || !program.isExecutable()) {
        if (error) *error = QStringLiteral("cannot start %1: no such program").arg(command.program);
        return 1;
    }
    QString why;
    if (!start(command, &why)) {
        if (error) *error = QStringLiteral("cannot start %1: %2").arg(command.program, why);
        return 1;
    }
    return 0;
}

bool StartDetached(const AgentCommand& command, QString* error) {
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
    if (error) *error = process.errorString();
    return false;
}

}  // namespace glyphveil
