// SPDX-License-Identifier: MIT
#pragma once
// Runs a program the way a script or a Makefile would run glyphveil: no
// display, settings isolated in configFolder, in workingFolder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace glyphveil::test {

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// extraEnvironment: more variables, "NAME=value" each.
inline ProcessResult RunBatchProcess(const QString& program, const QStringList& args,
                                     const QString& workingFolder, const QString& configFolder,
                                     const QByteArray& input = QByteArray(),
                                     const QStringList& extraEnvironment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Batch runs must need no display at all: both display variables are removed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("XDG_CONFIG_HOME", configFolder);
    for (const QString& variable : extraEnvironment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1, -1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    ProcessResult r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                      << " did not finish normally: " << p.errorString().toStdString();
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace glyphveil::test
