// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

namespace glyphveil {

// Reading desktop entries (the autostart entry, a browser's entry).

// "key=value" from the [Desktop Entry] group of an entry's lines, as written.
QString DesktopEntryValue(const QStringList& lines, const QString& key);
// A value with the string escapes of a desktop entry (\s, \n, \t, \r, \\) undone.
QString UnescapeDesktopValue(const QString& value);
// The arguments of an Exec value read from a file: the string escapes undone,
// then split by the Exec quoting rules ('"' quotes, '\' escapes inside them,
// "%%" a percent sign). Field codes (%u, %f, ...) stay as words.
QStringList SplitExecValue(const QString& fileValue);

}  // namespace glyphveil
