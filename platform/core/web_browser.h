// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace glyphveil {

// A browser command line for one page: program and arguments, never a shell.
struct BrowserCommand {
    QString program;
    QStringList arguments;
    bool operator==(const BrowserCommand&) const = default;
};

// What finding the browser asks of the system; tests replace each.
struct BrowserLookup {
    std::function<QString(const char* name)> environment;           // $BROWSER
    std::function<QString(const QString& mimeType)> defaultEntry;   // "firefox-esr.desktop" or ""
    std::function<QString(const QString& entryName)> entryExec;     // its Exec= value, or ""
    std::function<QString(const QString& program)> findExecutable;  // full path, or ""
};

// The desktop's web browser for `page` (a URL): $BROWSER first, then the
// handler of https, http and HTML pages, then Debian's x-www-browser. Any
// candidate that is this program itself is skipped, so that a page meant for
// a browser (preview, help, links) never comes back to us when a user once
// chose us to open HTML files. Nothing when there is no browser.
std::optional<BrowserCommand> FindWebBrowser(const QString& page, const BrowserLookup& lookup);

// The lookup against this system: `xdg-mime query default`, the XDG data
// folders' applications/ entries, PATH.
BrowserLookup SystemBrowserLookup();

// Splits an Exec value by the desktop-entry rules (double quotes, backslash
// escapes inside them) and puts `page` in place of the field code %u, %U,
// %f or %F (or after the arguments when there is none); other field codes go.
QStringList ExpandDesktopExec(const QString& exec, const QString& page);

}  // namespace glyphveil
