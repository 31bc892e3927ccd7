// SPDX-License-Identifier: MIT
#include "agent/shell_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/core/desktop_entry_text.h"

namespace glyphveil {
namespace {

// The same reserved set as the desktop-entry writer, so a shortcut and a desktop entry quote an
// argument alike.
bool IsReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// ExeArgs is one command line; split it on spaces, keeping double-quoted
// parts whole, as the Windows shortcut would pass it.
QStringList SplitArguments(const QString& line) {
    QStringList out;
    QString current;
    // quoted flips at every double quote, and the quote marks themselves are dropped; an unclosed
    // quote keeps the rest of the line, spaces included, in one argument.
    bool quoted = false;
    // any records that the current argument has begun, so a bare pair of quotes still yields an
    // empty argument while runs of spaces add none: a "b c" "" splits into a, b c and an empty
    // string.
    bool any = false;
    for (QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            if (any) out.append(current);
            current.clear();
            any = false;
        } else {
            current.append(c);
            any = true;
        }
    }
    if (any) out.append(current);
    return out;
}

}  // namespace

bool cShellLink::GetSystemFolderPath(void*, int Id, QString& sfPath) const {
    // Only the startup folder is known; on false sfPath is left untouched.
    if (Id != kStartupFolder) return false;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return false;
    // The same XDG autostart folder that AutostartFolder names.
    sfPath = config + QStringLiteral("/autostart");
    return true;
}

bool cShellLink::CreateShellLink(const QString& LnkFile, const QString& ExeFile,
                                 const QString& WorkDir, const QString& ExeArgs,
                                 const QString& IconFile, int, int) const {
    if (LnkFile.isEmpty() || ExeFile.isEmpty()) return false;
    QStringList command{QuoteExecArgument(ExeFile)};
    // ExeArgs is split into words first, and each word is then quoted for Exec on its own, as with
    // a DesktopEntry's argument list.
    for (const QString& argument : SplitArguments(ExeArgs)) command.append(QuoteExecArgument(argument));

    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    // Name comes from the shortcut's file name without its last suffix.
    text += QStringLiteral("Name=") + QFileInfo(LnkFile).completeBaseName() + u'\n';
    text += QStringLiteral("Comment=Glyphveil\n");
    // Once the program is removed the desktop skips the entry instead of
    // failing to start it at every log-in.
    text += QStringLiteral("TryExec=") + EscapeDesktopValue(ExeFile) + u'\n';
    text += QStringLiteral("Exec=") + EscapeDesktopValue(command.join(u' ')) + u'\n';
    if (!WorkDir.isEmpty()) text += QStringLiteral("Path=") + EscapeDesktopValue(WorkDir) + u'\n';
    if (!IconFile.isEmpty()) text += QStringLiteral("Icon=") + EscapeDesktopValue(IconFile) + u'\n';
    text += QStringLiteral("Terminal=false\n");

    // The shortcut's folder is created first; the icon index and show command never reach the
    // file.
    if (!QDir().mkpath(QFileInfo(LnkFile).absolutePath())) return false;
    // Written whole or not at all: a session must never start a torn entry.
    QSaveFile file(LnkFile);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool cShellLink::GetShellLinkInfo(const QString& LnkFile, QString& ExeFile, QString& WorkDir,
                                  QString& ExeArgs, QString& IconFile, int& IconIdx,
                                  int& ShowCmd) const {
    // Every output stays untouched unless the whole read succeeds.
    if (LnkFile.isEmpty()) return false;
    QFile file(LnkFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList command = SplitExecValue(DesktopEntryValue(lines, QStringLiteral("Exec")));
    if (command.isEmpty()) return false;
    ExeFile = command.first();
    // Arguments come back joined by single spaces: Exec=prog /B gives ExeFile prog and ExeArgs /B.
    ExeArgs = command.mid(1).join(u' ');
    WorkDir = UnescapeDesktopValue(DesktopEntryValue(lines, QStringLiteral("Path")));
    IconFile = UnescapeDesktopValue(DesktopEntryValue(lines, QStringLiteral("Icon")));
    // Neither value is read from the file; both are always set to these fixed numbers.
    IconIdx = 0;
    ShowCmd = 5;
    return true;
}

QString AddQuotesToFN(const QString& strFileName) {
    // Only spaces and commas trigger quoting, and nothing inside is escaped: a,b becomes "a,b",
    // while an empty name stays empty.
    if (strFileName.contains(u' ') || strFileName.contains(u','))
        return u'"' + strFileName + u'"';
    return strFileName;
}

QString QuoteExecArgument(const QString& argument) {
    QString body;
    // As in the desktop-entry writer, quoting depends on the original characters, and '%' is
    // doubled before the backslash escapes, which never touch it.
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) {
        if (IsReserved(c)) needsQuotes = true;
        if (c == u'%') {
            body.append(QStringLiteral("%%"));
            continue;
        }
        body.append(c);
    }
    if (!needsQuotes) return body;
    QString quoted(u'"');
    for (QChar c : body) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted.append(u'\\');
        quoted.append(c);
    }
    quoted.append(u'"');
    return quoted;
}

QString EscapeDesktopValue(const QString& value) {
    QString out;
    for (QChar c : value) {
        // The string escapes run over the already quoted line, so each backslash added by quoting
        // is doubled here.
        switch (c.unicode()) {
            case '\\': out.append(QStringLiteral("\\\\")); break;
            case '\n': out.append(QStringLiteral("\\n")); break;
            case '\t': out.append(QStringLiteral("\\t")); break;
            case '\r': out.append(QStringLiteral("\\r")); break;
            default: out.append(c);
        }
    }
    // A leading space would be trimmed by readers.
    if (out.startsWith(u' ')) out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}


}  // namespace glyphveil
