// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace glyphveil {

// Starts programs directly (never through /bin/sh) and answers whether they
// still run. A started program is independent of us: it keeps running when
// Glyphveil ends or stops waiting for it.
class ProgramStarter {
public:
    using ProcessId = qint64;

    virtual ~ProgramStarter() = default;
    // program: a path, or a bare name looked up in PATH. workingFolder "" keeps
    // ours. The process id, or nothing when the program could not be started.
    virtual std::optional<ProcessId> Start(const QString& program, const QStringList& arguments,
                                           const QString& workingFolder) = 0;
    virtual bool IsRunning(ProcessId process) = 0;
    // True when path is a file the system would run rather than open with
    // another program (an executable binary or script we may execute).
    virtual bool IsProgramFile(const QString& path) = 0;
};

// QProcess::startDetached; the status comes from the process table.
class QtProgramStarter final : public ProgramStarter {
public:
    std::optional<ProcessId> Start(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder) override;
    bool IsRunning(ProcessId process) override;
    bool IsProgramFile(const QString& path) override;
};

}  // namespace glyphveil
