// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/desktop_entry_text.h"

namespace glyphveil {

// What a desktop entry (a ".desktop" file) that starts a program says.
struct DesktopEntry {
    QString program;
    QStringList arguments;
    QString workingFolder;  // empty: the desktop's choice
    QString icon;           // a theme icon name or a file, empty for none
};

// The user's XDG autostart folder (without a trailing '/'), empty when the
// system names no configuration folder.
QString AutostartFolder();

// Writes entry to path, whole or not at all, named after the file; false
// when path or the program is empty or the file can't be written.
bool WriteDesktopEntry(const QString& path, const DesktopEntry& entry);
// Reads back what WriteDesktopEntry wrote; nothing when the file can't be
// read or has no Exec line.
std::optional<DesktopEntry> ReadDesktopEntry(const QString& path);

// One argument of a desktop entry's Exec value: quoted when it holds one of
// the reserved characters, with '"', '`', '$' and '\' escaped inside the
// quotes and '%' doubled (the desktop-entry rules for Exec).
QString QuoteExecArgument(const QString& argument);
// A whole Exec value as it is written in the file: the string escapes of a
// desktop entry (\\, \n, \t, \r) applied over the quoted command line.
QString EscapeDesktopValue(const QString& value);

}  // namespace glyphveil
