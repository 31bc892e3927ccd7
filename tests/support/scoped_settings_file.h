// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QTemporaryDir>

#include "frame/ini_control.h"

namespace glyphveil {

// Points the process-wide settings at glyphveil.ini in a fresh temporary
// folder for the life of the object, and back to the previous file after:
// a test never reads or writes the user's settings, and never leaks its own
// into the next test.
class ScopedSettingsFile {
public:
    ScopedSettingsFile() : ScopedSettingsFile(QString()) {}
    // The file in folder instead (a test's program folder, for portable use).
    explicit ScopedSettingsFile(const QString& folder)
        : path_((folder.isEmpty() ? own_.path() : folder) + QStringLiteral("/glyphveil.ini")),
          previous_(Settings().INIFilename) {
        Settings().INIFilename = path_;
    }
    ~ScopedSettingsFile() { Settings().INIFilename = previous_; }
    ScopedSettingsFile(const ScopedSettingsFile&) = delete;
    ScopedSettingsFile& operator=(const ScopedSettingsFile&) = delete;

    const QString& Path() const { return path_; }

private:
    QTemporaryDir own_;
    QString path_;
    QString previous_;
};

}  // namespace glyphveil
