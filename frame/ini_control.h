// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// The program's one settings file. Every read goes to the file, every write
// changes it at once (atomically, serialised between processes).
class cIniControl {
public:
    QString INIFilename;

    // Value of Entry in Section, or Default when the file, section or key is
    // missing; "" without looking at any file when INIFilename is empty.
    QString ReadINI(const QString& Section, const QString& Entry, const QString& Default) const;
    // False when INIFilename is empty or the file can't be written.
    bool WriteINI(const QString& Section, const QString& Entry, const QString& WriteData) const;

    // Typed readers: a value that doesn't parse counts as the reader's default.
    // Numbers are decimal whole numbers; Booleans are "True"/"False" in any
    // case, or a whole number (0 False, any other True).
    int ReadInt(const QString& Section, const QString& Entry, int Default) const;
    bool ReadBool(const QString& Section, const QString& Entry, bool Default) const;
    bool WriteInt(const QString& Section, const QString& Entry, int value) const;
    bool WriteBool(const QString& Section, const QString& Entry,
                   bool value) const;  // "True"/"False"
};

// The process-wide settings object.
cIniControl& Settings();

// Where the settings file lives: <program folder>/<base>.ini when that file
// exists (portable use), else $XDG_CONFIG_HOME/glyphveil/<base>.ini
// (~/.config/glyphveil/...).
QString DefaultSettingsPath(const QString& programFolder, const QString& executableBaseName);

namespace setting {
inline constexpr auto kMain = "Setting.Main";
inline constexpr auto kMenu = "Setting.Menu";
inline constexpr auto kAgent = "Setting.Agent";
}  // namespace setting

}  // namespace glyphveil
