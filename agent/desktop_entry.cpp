// SPDX-License-Identifier: MIT
#include "agent/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/core/desktop_entry_text.h"

namespace glyphveil {
namespace {

// The characters that force an Exec argument into double quotes; '%' is not among them, since
// QuoteExecArgument doubles it instead.
bool IsReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

}  // namespace

// Built on the writable generic configuration folder, usually ~/.config on Linux; the autostart
// subfolder itself may not exist yet.
QString AutostartFolder() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return QString();
    return config + QStringLiteral("/autostart");
}

bool WriteDesktopEntry(const QString& path, const DesktopEntry& entry) {
    if (path.isEmpty() || entry.program.isEmpty()) return false;
    // Each word is quoted on its own, and the joined line is escaped as a whole at the Exec line,
    // so quoting and string escapes stack.
    QStringList command{QuoteExecArgument(entry.program)};
    for (const QString& argument : entry.arguments) command.append(QuoteExecArgument(argument));

    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    // The name shown is the file name without its last suffix: autostart/glyphveil.desktop gives
    // Name=glyphveil.
    text += QStringLiteral("Name=") + QFileInfo(path).completeBaseName() + u'\n';
    text += QStringLiteral("Comment=Glyphveil\n");
    // Once the program is removed the desktop skips the entry instead of
    // failing to start it at every log-in.
    text += QStringLiteral("TryExec=") + EscapeDesktopValue(entry.program) + u'\n';
    // Two layers meet here: an argument a$b is quoted to "a\$b", and the escape then doubles the
    // backslash, so the file holds "a\\$b".
    text += QStringLiteral("Exec=") + EscapeDesktopValue(command.join(u' ')) + u'\n';
    if (!entry.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + EscapeDesktopValue(entry.workingFolder) + u'\n';
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=") + EscapeDesktopValue(entry.icon) + u'\n';
    text += QStringLiteral("Terminal=false\n");

    // mkpath also succeeds when the folder already exists, so only a folder that can't be created
    // stops the write.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // Written whole or not at all: a session must never start a torn entry.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The write result is not checked here; commit reports any earlier write error and then leaves
    // the old file in place.
    file.write(text.toUtf8());
    return file.commit();
}

std::optional<DesktopEntry> ReadDesktopEntry(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList command = SplitExecValue(DesktopEntryValue(lines, QStringLiteral("Exec")));
    // An entry whose Exec value splits into no words yields nothing, whatever the other keys hold.
    if (command.isEmpty()) return std::nullopt;
    DesktopEntry entry;
    entry.program = command.first();
    entry.arguments = command.mid(1);
    entry.workingFolder = UnescapeDesktopValue(DesktopEntryValue(lines, QStringLiteral("Path")));
    entry.icon = UnescapeDesktopValue(DesktopEntryValue(lines, QStringLiteral("Icon")));
    return entry;
}

QString QuoteExecArgument(const QString& argument) {
    QString body;
    // An empty argument has no characters to trigger quoting, so it is forced to "" to survive as
    // its own word.
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) {
        if (IsReserved(c)) needsQuotes = true;
        // Percent signs are doubled whether or not the argument gets quoted: 50% becomes 50%% with
        // no quotes.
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

// Each backslash, line feed, tab and carriage return becomes its two-character escape, and
// everything else, quotes included, passes through unchanged; only a leading space is turned into
// \s, so " a" becomes \sa while later spaces stay.
QString EscapeDesktopValue(const QString& value) {
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
            case '\\':
                out.append(QStringLiteral("\\\\"));
                break;
            case '\n':
                out.append(QStringLiteral("\\n"));
                break;
            case '\t':
                out.append(QStringLiteral("\\t"));
                break;
            case '\r':
                out.append(QStringLiteral("\\r"));
                break;
            default:
                out.append(c);
        }
    }
    // A leading space would be trimmed by readers.
    if (out.startsWith(u' ')) out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

}  // namespace glyphveil
