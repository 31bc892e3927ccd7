// SPDX-License-Identifier: MIT
#include "frame/help_file.h"

#include <QDir>
#include <QFileInfo>

namespace glyphveil {

QString HelpFilePath(const QString& programFolder) {
    const QString name = QString::fromLatin1(kHelpFileName);
    // programFolder already ends in '/', so the name is appended directly.
    const QString beside = programFolder + name;
    if (QFileInfo(beside).isFile()) return beside;
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral("../share/glyphveil/") + name);
    // With an empty programFolder, the installed path would be relative to the working directory,
    // so it is not tried.
    if (!programFolder.isEmpty() && QFileInfo(installed).isFile()) return installed;
    return beside;
}

}  // namespace glyphveil
