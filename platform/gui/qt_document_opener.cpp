// SPDX-License-Identifier: MIT
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <optional>

#include "platform/core/web_browser.h"
#include "platform/gui/document_opener.h"

namespace glyphveil {
namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// How long xdg-open gets to say that nothing took the document. It ends at
// once when no program is set up for the type (status 3) or the program
// failed to start (4); a browser it hands the page to either returns at once
// (status 0) or keeps running, and then it has the page.
constexpr int kQuickFailureMs = 1500;

// The desktop's opener with its answer: false when it reports a failure, true
// when it handed the document over; nothing when there is no xdg-open (Qt's
// own way is used then). The interface keeps running during the short wait.
std::optional<bool> OpenWithXdgOpen(const QString& target) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (tool.isEmpty()) return std::nullopt;
    auto* process = new QProcess;
    process->setProgram(tool);
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop wait;
    QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
    QTimer::singleShot(kQuickFailureMs, &wait, &QEventLoop::quit);
    process->start();
    if (process->state() != QProcess::NotRunning) wait.exec();
    if (process->state() != QProcess::NotRunning) {
        // The handler runs in front of xdg-open and has the page. Destroying
        // the QProcess would kill it, so it goes only once it has ended.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->error() != QProcess::FailedToStart &&
                        process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}
#endif

// A page meant for a browser: a web address, or a local HTML file (the
// preview, the user's guide).
bool IsWebPage(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return true;
    if (!url.isLocalFile()) return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html") ||
           suffix == QLatin1String("xhtml") || suffix == QLatin1String("xht");
}

bool OpenUrl(const QUrl& url) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // xdg-open would hand an HTML file to whatever a user once chose for
    // HTML files, which may be this program: a second copy would open the
    // risk checker on the preview. A web page goes to the web browser only.
    if (IsWebPage(url)) {
        const auto browser =
            FindWebBrowser(url.toString(QUrl::FullyEncoded), SystemBrowserLookup());
        return browser && QProcess::startDetached(browser->program, browser->arguments);
    }
    if (const std::optional<bool> opened = OpenWithXdgOpen(url.toString(QUrl::FullyEncoded)))
        return *opened;
#endif
    return QDesktopServices::openUrl(url);
}

}  // namespace

bool LooksLikeUrl(const QString& target) {
    const qsizetype colon = target.indexOf(u':');
    if (colon < 2) return false;
    if (!target.at(0).isLetter() || target.at(0).unicode() > 0x7f) return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = target.at(i);
        const bool schemeChar =
            (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'+' || c == u'-' || c == u'.';
        if (!schemeChar) return false;
    }
    return true;
}

bool QtDocumentOpener::Open(const QString& target) {
    if (target.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    if (LooksLikeUrl(target)) return OpenUrl(QUrl(target, QUrl::TolerantMode));
    // The desktop handler is started detached and can't report a missing
    // file back to us, so look first: a caller then gets its failure.
    const QFileInfo file(target);
    if (!file.exists()) return false;
    return OpenUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

}  // namespace glyphveil
