// SPDX-License-Identifier: MIT
#include "agent/autostart.h"

#include <QFile>
#include <QFileInfo>

#include "agent/bgstart/bgstart_command.h"
#include "agent/desktop_entry.h"

namespace glyphveil {

DesktopAutostart::DesktopAutostart(QString programFolder)
    : programFolder_(std::move(programFolder)) {
    if (!programFolder_.endsWith(u'/')) programFolder_.append(u'/');
}

QString DesktopAutostart::ShortcutPath() {
    // Without an autostart folder the path lacks its folder, and every file
    // operation on it fails quietly.
    QString folder = AutostartFolder();
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder.append(u'/');
    return folder + QString::fromLatin1(kAutostartFileName);
}

bool DesktopAutostart::ShortcutExists() { return QFileInfo(ShortcutPath()).isFile(); }

bool DesktopAutostart::CreateShortcut() {
    // The desktop finds the icon by name in its theme; a desktop entry can't
    // point into an executable.
    DesktopEntry entry;
    entry.program = CompanionLauncherPath(programFolder_);
    entry.icon = QStringLiteral("glyphveil");
    return WriteDesktopEntry(ShortcutPath(), entry);
}

bool DesktopAutostart::DeleteShortcut() {
    const QString path = ShortcutPath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return true;
    return QFile::remove(path);
}

bool DesktopAutostart::ShortcutIsCurrent() {
    QFile file(ShortcutPath());
    if (!file.open(QIODevice::ReadOnly)) return true;  // nothing to bring up to date
    while (!file.atEnd())
        if (file.readLine().startsWith("TryExec=")) return true;
    return false;
}

}  // namespace glyphveil
