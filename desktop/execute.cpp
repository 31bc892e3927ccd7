// SPDX-License-Identifier: MIT
#include "desktop/execute.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include "frame/paths.h"
#include "platform/gui/document_opener.h"
#include "platform/gui/program_starter.h"
#include "platform/gui/services.h"
#include "platform/gui/temp_files.h"

namespace glyphveil {
namespace {

constexpr int kWaitPollMs = 100;
constexpr qint64 kTempNumbers = 0xFFFF;  // "pvw1.tmp" .. "pvwFFFF.tmp"

// Lets the interface run for ms milliseconds. A real event loop rather than
// processEvents(), so that windows closed meanwhile are really deleted (and
// so can end the wait). Without an application, or once it is quitting and
// nested loops return at once, it just sleeps.
void KeepInterfaceAlive(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const qint64 left = ms - elapsed.elapsed();
    if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
}

void WaitWhileRunning(ProgramStarter& programs, ProgramStarter::ProcessId process,
                      const std::shared_ptr<bool>& cancelWait) {
    while (!*cancelWait && programs.IsRunning(process)) KeepInterfaceAlive(kWaitPollMs);
}

bool StartProgram(ProgramStarter& programs, const QString& program, const QStringList& arguments,
                  bool wait, const QString& workingFolder, const std::shared_ptr<bool>& cancelWait) {
    const std::optional<ProgramStarter::ProcessId> process =
        programs.Start(program, arguments, workingFolder);
    if (!process) return false;
    if (wait) WaitWhileRunning(programs, *process, cancelWait);
    return true;
}

}  // namespace

cExecute::cExecute() : cancelWait(std::make_shared<bool>(false)) {}

cExecute::~cExecute() { *cancelWait = true; }

ShellCommand SplitShellCommand(const QString& commandLine) {
    if (commandLine.startsWith(u'"')) {
        const qsizetype close = commandLine.indexOf(u'"', 1);
        // An unclosed quote: the rest of the line is the file.
        if (close < 0) return {commandLine.mid(1), {}};
        return {commandLine.mid(1, close - 1), commandLine.mid(close + 1)};
    }
    if (!commandLine.startsWith(u' ')) {
        for (qsizetype space = commandLine.indexOf(u' '); space >= 0;
             space = commandLine.indexOf(u' ', space + 1)) {
            const QString candidate = commandLine.left(space);
            if (FindFile(candidate)) return {candidate, commandLine.mid(space + 1)};
        }
    }
    return {commandLine, {}};
}

bool cExecute::ShellX(const QString& strCommandLine, int WindowStyle, QWidget* lngOwnerhWnd,
                      bool blnWait, const QString& CurrentDir) {
    (void)WindowStyle;   // the desktop decides how new windows are shown
    (void)lngOwnerhWnd;  // the desktop handler shows no dialogs of ours
    // Copies: this instance may be destroyed while we wait.
    const Services services = CurrentServices();
    const std::shared_ptr<bool> cancel = cancelWait;

    const ShellCommand command = SplitShellCommand(strCommandLine);
    if (!command.file.isEmpty()) {
        if (services.programs->IsProgramFile(command.file)) {
            // What "open" does to a program: run it with the parameters.
            if (StartProgram(*services.programs, command.file,
                             QProcess::splitCommand(command.parameters), blnWait, CurrentDir,
                             cancel))
                return true;
        } else if (services.opener->Open(command.file)) {
            // Handed over to the desktop: there is no process to wait for.
            return true;
        }
    }

    // Last resort: the command line, as given, as a program and its arguments.
    QStringList words = QProcess::splitCommand(strCommandLine);
    if (words.isEmpty()) return false;
    const QString program = words.takeFirst();
    return StartProgram(*services.programs, program, words, blnWait, CurrentDir, cancel);
}

namespace {
constexpr int kNormalWindow = 1;
}  // namespace

bool OpenDocumentAndWait(const QString& commandLine, QWidget* owner) {
    return cExecute().ShellX(commandLine, kNormalWindow, owner, true, QString());
}

bool OpenDocument(const QString& commandLine, QWidget* owner) {
    return cExecute().ShellX(commandLine, kNormalWindow, owner, false, QString());
}

QString TempFolder() { return CurrentServices().tempFiles->Folder(); }

QString GetTempFile() {
    return GetTempFile(*CurrentServices().tempFiles,
                       QRandomGenerator::global()->bounded(1u, static_cast<quint32>(kTempNumbers) + 1));
}

QString GetTempFile(TempFiles& tempFiles, quint32 firstNumber) {
    const QString folder = tempFiles.Folder();
    if (folder.isEmpty()) return {};
    const qint64 first = (static_cast<qint64>(firstNumber) + kTempNumbers - 1) % kTempNumbers;
    for (qint64 i = 0; i < kTempNumbers; ++i) {
        const qint64 number = (first + i) % kTempNumbers + 1;
        const QString path =
            folder + QStringLiteral("pvw") + QString::number(number, 16).toUpper() +
            QStringLiteral(".tmp");
        switch (tempFiles.CreateNew(path)) {
            case TempFiles::CreateResult::Created: return path;
            case TempFiles::CreateResult::Exists: continue;
            case TempFiles::CreateResult::Failed: return {};
        }
    }
    return {};
}

}  // namespace glyphveil
