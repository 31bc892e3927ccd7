// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

namespace glyphveil {

class TempFiles;

// Opens documents with the desktop's default program and starts programs,
// optionally waiting until a started program has ended. A window keeps one
// instance; destroying it ends any wait still running on it.
class FileLauncher {
public:
    FileLauncher();
    ~FileLauncher();
    FileLauncher(const FileLauncher&) = delete;
    FileLauncher& operator=(const FileLauncher&) = delete;

    // Opens the file at path, taken as it stands (never split or unquoted): a
    // program is started with arguments in workingFolder (ours when empty),
    // anything else goes to the desktop's default program. With wait, returns
    // once a started program has ended, the interface running meanwhile; a
    // document handed to the desktop gives no process to wait for. False when
    // nothing could be opened or started.
    bool Open(const QString& path, const QStringList& arguments = {}, bool wait = false,
              const QString& workingFolder = QString());

private:
    // Shared with a running Open so that the wait can see it after this
    // instance is gone.
    std::shared_ptr<bool> cancelWait_;
};

// The two ways the windows open a file: waited for (while the interface keeps
// running) or left to run on its own. False when nothing could be opened.
bool OpenDocumentAndWait(const QString& path);
bool OpenDocument(const QString& path);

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
