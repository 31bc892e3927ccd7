// SPDX-License-Identifier: MIT
#include "agent/autostart.h"

#include <QFile>
#include <QFileInfo>

#include "agent/bgstart/bgstart_command.h"
#include "agent/shell_link.h"

namespace glyphveil {

DesktopAutostart::DesktopAutostart(QString programFolder) : programFolder_(std::move(programFolder)) {
    if (!programFolder_.endsWith(u'/')) programFolder_.append(u'/');
}

QString DesktopAutostart::ShortcutPath() {
    QString folder;
    // Without a startup folder the path lacks its folder, and every file
    // operation on it fails quietly.
    cShellLink().GetSystemFolderPath(nullptr, cShellLink::kStartupFolder, folder);
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder.append(u'/');
    return folder + QString::fromLatin1(kAutostartFileName);
}

bool DesktopAutostart::ShortcutExists() { return QFileInfo(ShortcutPath()).isFile(); }

bool DesktopAutostart::CreateShortcut() {
    // The desktop finds the icon by name in its theme; a desktop entry can't
    // point into an executable.
    return cShellLink().CreateShellLink(ShortcutPath(), CompanionLauncherPath(programFolder_), QString(),
                                        QString(), QStringLiteral("glyphveil"), 0, 5);
}

bool DesktopAutostart::DeleteShortcut() {
    const QString path = ShortcutPath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return true;
    return QFile::remove(path);
}

}  // namespace glyphveil
