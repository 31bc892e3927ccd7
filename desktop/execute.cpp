// SPDX-License-Identifier: MIT
#include "desktop/execute.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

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
                  bool wait, const QString& workingFolder,
                  const std::shared_ptr<bool>& cancelWait) {
    const std::optional<ProgramStarter::ProcessId> process =
        programs.Start(program, arguments, workingFolder);
    if (!process) return false;
    if (wait) WaitWhileRunning(programs, *process, cancelWait);
    return true;
}

}  // namespace

FileLauncher::FileLauncher() : cancelWait_(std::make_shared<bool>(false)) {}

FileLauncher::~FileLauncher() { *cancelWait_ = true; }

bool FileLauncher::Open(const QString& path, const QStringList& arguments, bool wait,
                        const QString& workingFolder) {
    if (path.isEmpty()) return false;
    // Copies: this instance may be destroyed while we wait.
    const Services services = CurrentServices();
    const std::shared_ptr<bool> cancel = cancelWait_;
    // What "open" does to a program: run it.
    if (services.programs->IsProgramFile(path))
        return StartProgram(*services.programs, path, arguments, wait, workingFolder, cancel);
    // Handed over to the desktop: there is no process to wait for.
    return services.opener->Open(path);
}

bool OpenDocumentAndWait(const QString& path) { return FileLauncher().Open(path, {}, true); }

bool OpenDocument(const QString& path) { return FileLauncher().Open(path); }

QString TempFolder() { return CurrentServices().tempFiles->Folder(); }

QString GetTempFile() {
    return GetTempFile(
        *CurrentServices().tempFiles,
        QRandomGenerator::global()->bounded(1u, static_cast<quint32>(kTempNumbers) + 1));
}

QString GetTempFile(TempFiles& tempFiles, quint32 firstNumber) {
    const QString folder = tempFiles.Folder();
    if (folder.isEmpty()) return {};
    const qint64 first = (static_cast<qint64>(firstNumber) + kTempNumbers - 1) % kTempNumbers;
    for (qint64 i = 0; i < kTempNumbers; ++i) {
        const qint64 number = (first + i) % kTempNumbers + 1;
        const QString path = folder + QStringLiteral("pvw") +
                             QString::number(number, 16).toUpper() + QStringLiteral(".tmp");
        switch (tempFiles.CreateNew(path)) {
            case TempFiles::CreateResult::Created:
                return path;
            case TempFiles::CreateResult::Exists:
                continue;
            case TempFiles::CreateResult::Failed:
                return {};
        }
    }
    return {};
}

}  // namespace glyphveil
