// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// Starting the clipboard agent when the user logs on: an autostart entry
// that runs the companion launcher bgstart, which starts "glyphveil /B".
class Autostart {
public:
    virtual ~Autostart() = default;
    virtual QString ShortcutPath() = 0;
    virtual bool ShortcutExists() = 0;
    // Replaces an existing entry. False when it could not be written.
    virtual bool CreateShortcut() = 0;
    // Removes exactly the entry; a missing one is no fault.
    virtual bool DeleteShortcut() = 0;
    // False for an existing entry an older version wrote (one without
    // TryExec), which the settings dialog then writes again.
    virtual bool ShortcutIsCurrent() { return true; }
};

// The entry's file name in the autostart folder.
inline constexpr auto kAutostartFileName = "Glyphveil Background Process.desktop";

// The XDG autostart entry for the program in programFolder (with '/').
class DesktopAutostart final : public Autostart {
public:
    explicit DesktopAutostart(QString programFolder);
    QString ShortcutPath() override;
    bool ShortcutExists() override;
    bool CreateShortcut() override;
    bool DeleteShortcut() override;
    bool ShortcutIsCurrent() override;

private:
    QString programFolder_;
};

}  // namespace glyphveil
