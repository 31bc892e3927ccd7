// SPDX-License-Identifier: MIT
#include "platform/core/web_browser.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/core/desktop_entry_text.h"

namespace glyphveil {
namespace {

constexpr auto kOwnProgram = "glyphveil";
constexpr auto kOwnEntry = "glyphveil.desktop";

bool IsOwnProgram(const QString& program) {
    return QFileInfo(program).fileName() == QLatin1String(kOwnProgram);
}

// The words of a plain command line (as $BROWSER holds them): split at white
// space, no quoting, "%s" standing for the page.
std::optional<BrowserCommand> FromBrowserVariable(const QString& value, const QString& page,
                                                  const BrowserLookup& lookup) {
    // $BROWSER may hold several commands separated by colons; the first whose program is found and
    // is not this program wins. For example, "lynx:firefox --new-tab %s" with no lynx on PATH
    // gives firefox with ["--new-tab", page].
    for (const QString& candidate : value.split(u':', Qt::SkipEmptyParts)) {
        QStringList words = candidate.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        const QString program = lookup.findExecutable(words.takeFirst());
        if (program.isEmpty() || IsOwnProgram(program)) continue;
        bool placed = false;
        for (QString& word : words)
            if (word.contains(QLatin1String("%s"))) {
                word.replace(QLatin1String("%s"), page);
                placed = true;
            }
        // With no %s anywhere, the page goes after the other words as the last argument.
        if (!placed) words << page;
        return BrowserCommand{program, words};
    }
    return std::nullopt;
}

std::optional<BrowserCommand> FromDesktopEntry(const QString& entry, const QString& page,
                                               const BrowserLookup& lookup) {
    // An empty name means no handler was reported for that type. Our own entry is refused before
    // its Exec value is even read.
    if (entry.isEmpty() || entry == QLatin1String(kOwnEntry)) return std::nullopt;
    QStringList words = ExpandDesktopExec(lookup.entryExec(entry), page);
    if (words.isEmpty()) return std::nullopt;
    const QString program = lookup.findExecutable(words.takeFirst());
    if (program.isEmpty() || IsOwnProgram(program)) return std::nullopt;
    return BrowserCommand{program, words};
}

QString DesktopEntryExec(const QString& entryName) {
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entryName);
    QFile file(path);
    // An entry that no applications folder holds, or that can't be opened, gives "".
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    return DesktopEntryValue(QString::fromUtf8(file.readAll()).split(u'\n'),
                             QStringLiteral("Exec"));
}

QString XdgMimeDefault(const QString& mimeType) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return {};
    QProcess process;
    // Standard input comes from the null device, so the tool reads end of file instead of waiting
    // on ours.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // The tool gets at most three seconds. A hung one is killed and waited for, and gives "", so
    // the search moves on to the next type.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

QStringList ExpandDesktopExec(const QString& exec, const QString& page) {
    QStringList expanded;
    bool placed = false;
    for (const QString& word : SplitExecValue(exec)) {
        // A field code is exactly two characters with % first; "%%" and longer words such as
        // "--url=%u" are kept as they stand.
        const bool fieldCode = word.size() == 2 && word.at(0) == u'%';
        if (!fieldCode) {
            expanded << word;
            continue;
        }
        // The page stands for the file and URL codes; %i, %c, %k and the
        // deprecated codes stand for nothing here.
        if (QStringLiteral("uUfF").contains(word.at(1)) && !placed) expanded << page;
        // Only the first file or URL code receives the page. For example, "browser %U %f" expands
        // to ["browser", page].
        placed = placed || QStringLiteral("uUfF").contains(word.at(1));
    }
    // An empty list stays empty, so FromDesktopEntry treats an Exec value that yields no words as
    // no command.
    if (!expanded.isEmpty() && !placed) expanded << page;
    return expanded;
}

std::optional<BrowserCommand> FindWebBrowser(const QString& page, const BrowserLookup& lookup) {
    if (auto command = FromBrowserVariable(lookup.environment("BROWSER"), page, lookup))
        return command;
    for (const char* type : {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"})
        if (auto command = FromDesktopEntry(lookup.defaultEntry(QLatin1String(type)), page, lookup))
            return command;
    // Debian's choice of browser, kept by update-alternatives.
    const QString fallback = lookup.findExecutable(QStringLiteral("x-www-browser"));
    // The symbolic link is resolved first, so an x-www-browser that points at glyphveil is skipped
    // too.
    if (!fallback.isEmpty() && !IsOwnProgram(QFileInfo(fallback).canonicalFilePath()))
        return BrowserCommand{fallback, {page}};
    return std::nullopt;
}

BrowserLookup SystemBrowserLookup() {
    return {
        [](const char* name) { return qEnvironmentVariable(name); },
        &XdgMimeDefault,
        &DesktopEntryExec,
        [](const QString& program) {
            // A name with a slash is taken as a path and kept only if it is executable; a bare
            // name is searched for along PATH.
            return program.contains(u'/')
                       ? (QFileInfo(program).isExecutable() ? program : QString())
                       : QStandardPaths::findExecutable(program);
        },
    };
}

}  // namespace glyphveil
