// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

#include "platform/core/desktop_entry_text.h"

namespace glyphveil {

// Special folders and shortcut files. On Linux a shortcut is a desktop entry
// (a ".desktop" file) and the per-user startup folder is the XDG autostart
// folder. Every method stands alone; failures only show as a false result.
class cShellLink {
public:
    // The special-folder number of the per-user startup folder.
    static constexpr int kStartupFolder = 7;

    // sfPath receives the folder's path (without a trailing '/'); false for a
    // folder number this system doesn't know. hwnd is unused here.
    bool GetSystemFolderPath(void* hwnd, int Id, QString& sfPath) const;
    // Writes LnkFile, a desktop entry that starts ExeFile with ExeArgs (one
    // command line, split like a shell would but never run by one) in
    // WorkDir. IconIdx and ShowCmd have no meaning in a desktop entry.
    bool CreateShellLink(const QString& LnkFile, const QString& ExeFile, const QString& WorkDir,
                         const QString& ExeArgs, const QString& IconFile, int IconIdx,
                         int ShowCmd) const;
    // Reads a desktop entry back: the program, its working folder, its
    // arguments (joined by spaces) and the icon.
    bool GetShellLinkInfo(const QString& LnkFile, QString& ExeFile, QString& WorkDir,
                          QString& ExeArgs, QString& IconFile, int& IconIdx, int& ShowCmd) const;
};

// The name in double quotes when it holds a space or a comma, else unchanged.
QString AddQuotesToFN(const QString& strFileName);

// One argument of a desktop entry's Exec value: quoted when it holds one of
// the reserved characters, with '"', '`', '$' and '\' escaped inside the
// quotes and '%' doubled (the desktop-entry rules for Exec).
QString QuoteExecArgument(const QString& argument);
// A whole Exec value as it is written in the file: the string escapes of a
// desktop entry (\\, \n, \t, \r) applied over the quoted command line.
QString EscapeDesktopValue(const QString& value);

}  // namespace glyphveil
