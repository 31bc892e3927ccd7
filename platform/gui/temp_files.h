// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

namespace glyphveil {

// The system's folder for temporary files and the exclusive creation of files
// in it. Files that a browser reads after we have handed them over can't be
// removed when the opener returns; they are registered for removal at exit.
class TempFiles {
public:
    enum class CreateResult { Created, Exists, Failed };

    virtual ~TempFiles() = default;
    // The folder, ending in '/', or "" when there is none.
    virtual QString Folder() = 0;
    // Creates a new empty file that only the user can read. Never follows or
    // replaces anything already at path (a symbolic link included): that
    // gives Exists.
    virtual CreateResult CreateNew(const QString& path) = 0;
    // path is deleted when the program ends (a missing file is no error).
    virtual void RemoveAtExit(const QString& path) = 0;
};

// QDir::tempPath() (TMPDIR, else /tmp); exclusive creation with O_EXCL.
class QtTempFiles final : public TempFiles {
public:
    QtTempFiles() = default;
    QtTempFiles(const QtTempFiles&) = delete;
    QtTempFiles& operator=(const QtTempFiles&) = delete;
    ~QtTempFiles() override;  // removes the registered files

    QString Folder() override;
    CreateResult CreateNew(const QString& path) override;
    void RemoveAtExit(const QString& path) override;

private:
    QStringList removeAtExit_;
};

}  // namespace glyphveil
