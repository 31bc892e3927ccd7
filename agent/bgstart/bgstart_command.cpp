// SPDX-License-Identifier: MIT
#include "agent/bgstart/bgstart_command.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace glyphveil {

namespace {

#ifdef Q_OS_WIN
constexpr auto kProgramName = "glyphveil.exe";
constexpr auto kCompanionName = "bgstart.exe";
#else
constexpr auto kProgramName = "glyphveil";
constexpr auto kCompanionName = "bgstart";
#endif
// From bin/ to libexec/glyphveil/ and back, in an installed tree.
constexpr auto kInstalledCompanionFolder = "../libexec/glyphveil";
constexpr auto kInstalledProgramFolder = "../../bin";

bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace

// Picks the program's folder from bgstart's own folder. The installed bin folder wins only when
// the program is missing beside bgstart and present there; otherwise the folder beside is used,
// even when neither holds it. From /usr/libexec/glyphveil, for example, the installed folder
// cleans to /usr/bin.
AgentCommand BgStartCommand(const QString& ownFolder) {
    const QString beside = QDir::cleanPath(ownFolder);
    const QString installed =
        QDir::cleanPath(ownFolder + u'/' + QLatin1String(kInstalledProgramFolder));
    const QString name = QLatin1String(kProgramName);
    const QString folder =
        !IsFile(beside + u'/' + name) && IsFile(installed + u'/' + name) ? installed : beside;
    // The program gets the single argument /B and runs in the chosen folder.
    return {folder + u'/' + name, {QStringLiteral("/B")}, folder};
}

// The reverse lookup: from /usr/bin the installed path cleans to /usr/libexec/glyphveil/bgstart.
QString CompanionLauncherPath(const QString& programFolder) {
    const QString name = QLatin1String(kCompanionName);
    const QString beside = QDir::cleanPath(programFolder + u'/' + name);
    const QString installed = QDir::cleanPath(
        programFolder + u'/' + QLatin1String(kInstalledCompanionFolder) + u'/' + name);
    return !IsFile(beside) && IsFile(installed) ? installed : beside;
}

int RunBgStart(const QString& ownFolder, const CommandStarter& start, QString* error) {
    const AgentCommand command = BgStartCommand(ownFolder);
    const QFileInfo program(command.program);
    // Checked before the starter runs, so a missing program and a non-executable one get the same
    // reason and the starter is never called.
    if (!program.isFile() || !program.isExecutable()) {
        if (error) *error = QStringLiteral("cannot start %1: no such program").arg(command.program);
        return 1;
    }
    // A local reason string, so the starter always gets a valid pointer even when the caller
    // passes no error.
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
    // Standard input comes from the null device, so the started program reads nothing from
    // bgstart's input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
    if (error) *error = process.errorString();
    return false;
}

}  // namespace glyphveil
