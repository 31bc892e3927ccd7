// SPDX-License-Identifier: MIT
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include "platform/gui/document_opener.h"

namespace glyphveil {

bool LooksLikeUrl(const QString& target) {
    const qsizetype colon = target.indexOf(u':');
    if (colon < 2) return false;
    if (!target.at(0).isLetter() || target.at(0).unicode() > 0x7f) return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = target.at(i);
        const bool schemeChar = (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'+' ||
                                c == u'-' || c == u'.';
        if (!schemeChar) return false;
    }
    return true;
}

bool QtDocumentOpener::Open(const QString& target) {
    if (target.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    if (LooksLikeUrl(target)) return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
    // The desktop handler is started detached and can't report a missing
    // file back to us, so look first: a caller then gets its failure.
    const QFileInfo file(target);
    if (!file.exists()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

}  // namespace glyphveil
