// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <memory>

class QWidget;

namespace glyphveil {

class TempFiles;

// Opens documents with the desktop's default program and starts programs,
// optionally waiting until a started program has ended. A window keeps one
// instance; destroying it ends any wait still running on it.
class cExecute {
public:
    cExecute();
    ~cExecute();
    cExecute(const cExecute&) = delete;
    cExecute& operator=(const cExecute&) = delete;

    // strCommandLine: a document or program, optionally followed by
    // parameters; a path with spaces may be quoted. True when something was
    // opened or started. A document handed to the desktop gives no process,
    // so blnWait only waits for programs started here; the wait keeps the
    // interface responsive. WindowStyle has no counterpart here (the desktop
    // places windows); CurrentDir "" keeps our working folder.
    bool ShellX(const QString& strCommandLine, int WindowStyle, QWidget* lngOwnerhWnd,
                bool blnWait, const QString& CurrentDir);

private:
    // Shared with a running ShellX so that the wait can see it after this
    // instance is gone.
    std::shared_ptr<bool> cancelWait;
};

// The two ways the windows launch: a document (or program) opened in a
// normal window from our own folder, either waited for (while the interface
// keeps running) or left to run on its own. False when nothing could be
// opened or started.
bool OpenDocumentAndWait(const QString& commandLine, QWidget* owner);
bool OpenDocument(const QString& commandLine, QWidget* owner);

// A command line taken apart into the file to open and its parameters.
struct ShellCommand {
    QString file;
    QString parameters;
};
// "\"/a b/x\" /B" gives /a b/x and " /B". Unquoted, the first space-ended
// prefix that FindFile finds is the file; without one the whole line is.
ShellCommand SplitShellCommand(const QString& commandLine);

// The system's folder for temporary files, ending in '/', or "".
QString TempFolder();
// Creates a new, empty, owner-only file "pvw<1-4 hex digits>.tmp" in
// TempFolder() and returns its path, or "" when none can be made. The caller
// removes it.
QString GetTempFile();
// The same with the first number to try given (1..0xFFFF; later tries count
// on from it), for reproducible names.
QString GetTempFile(TempFiles& tempFiles, quint32 firstNumber);

}  // namespace glyphveil
