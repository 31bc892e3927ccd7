// SPDX-License-Identifier: MIT
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/gui/program_starter.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace glyphveil {

std::optional<ProgramStarter::ProcessId> QtProgramStarter::Start(const QString& program,
                                                                 const QStringList& arguments,
                                                                 const QString& workingFolder) {
    if (program.isEmpty()) return std::nullopt;
    // Detached, so that a browser or viewer we started outlives a window
    // that stops waiting for it, and Glyphveil itself.
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, workingFolder, &pid) || pid <= 0)
        return std::nullopt;
    return pid;
}

bool QtProgramStarter::IsRunning(ProcessId process) {
#ifdef Q_OS_UNIX
    if (process <= 0) return false;
    if (::kill(static_cast<pid_t>(process), 0) != 0 && errno != EPERM) return false;
#ifdef Q_OS_LINUX
    // A detached program is reaped by whoever adopted it; where nobody reaps
    // (some containers) it stays a zombie, which has ended all the same.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype afterName = line.lastIndexOf(')');
        if (afterName >= 0 && afterName + 2 < line.size()) {
            const char state = line.at(afterName + 2);
            if (state == 'Z' || state == 'X') return false;
        }
    }
#endif
    return true;
#else
    // Without a portable status query the program counts as handed over.
    (void)process;
    return false;
#endif
}

bool QtProgramStarter::IsProgramFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) return false;
#ifdef Q_OS_WIN
    const QString suffix = info.suffix().toLower();
    return suffix == u"exe" || suffix == u"com" || suffix == u"bat" || suffix == u"cmd";
#else
    // The execute bit alone says little (every file on a FAT stick has it):
    // only what the kernel would run, a binary or a script, counts.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(4);
    return head == QByteArray(
                       "\x7f"
                       "ELF",
                       4) ||
           head.startsWith("#!");
#endif
}

}  // namespace glyphveil
