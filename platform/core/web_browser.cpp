// SPDX-License-Identifier: MIT
#include "platform/core/web_browser.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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
        if (!placed) words << page;
        return BrowserCommand{program, words};
    }
    return std::nullopt;
}

std::optional<BrowserCommand> FromDesktopEntry(const QString& entry, const QString& page,
                                               const BrowserLookup& lookup) {
    if (entry.isEmpty() || entry == QLatin1String(kOwnEntry)) return std::nullopt;
    QStringList words = ExpandDesktopExec(lookup.entryExec(entry), page);
    if (words.isEmpty()) return std::nullopt;
    const QString program = lookup.findExecutable(words.takeFirst());
    if (program.isEmpty() || IsOwnProgram(program)) return std::nullopt;
    return BrowserCommand{program, words};
}

QString DesktopEntryExec(const QString& entryName) {
    const QString path =
        QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entryName);
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inMainGroup && line.startsWith(QLatin1String("Exec="))) {
            return line.mid(5);
        }
    }
    return {};
}

QString XdgMimeDefault(const QString& mimeType) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return {};
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

QStringList ExpandDesktopExec(const QString& exec, const QString& page) {
    QStringList words;
    QString word;
    bool quoted = false;
    bool hasWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            word += exec.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
            hasWord = true;
        } else if (!quoted && c.isSpace()) {
            if (hasWord) words << word;
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (hasWord) words << word;

    QStringList expanded;
    bool placed = false;
    for (const QString& w : words) {
        if (w.size() == 2 && w.at(0) == u'%') {
            const char code = static_cast<char>(w.at(1).toLatin1());
            if (code == 'u' || code == 'U' || code == 'f' || code == 'F') {
                if (!placed) expanded << page;
                placed = true;
            } else if (code == '%') {
                expanded << QStringLiteral("%");
            }
            continue;  // %i, %c, %k and the deprecated codes stand for nothing here
        }
        QString plain = w;
        plain.replace(QLatin1String("%%"), QLatin1String("%"));
        expanded << plain;
    }
    if (!expanded.isEmpty() && !placed) expanded << page;
    return expanded;
}

std::optional<BrowserCommand> FindWebBrowser(const QString& page, const BrowserLookup& lookup) {
    if (auto command = FromBrowserVariable(lookup.environment("BROWSER"), page, lookup)) return command;
    for (const char* type : {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"})
        if (auto command = FromDesktopEntry(lookup.defaultEntry(QLatin1String(type)), page, lookup))
            return command;
    // Debian's choice of browser, kept by update-alternatives.
    const QString fallback = lookup.findExecutable(QStringLiteral("x-www-browser"));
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
            return program.contains(u'/') ? (QFileInfo(program).isExecutable() ? program : QString())
                                          : QStandardPaths::findExecutable(program);
        },
    };
}

}  // namespace glyphveil
