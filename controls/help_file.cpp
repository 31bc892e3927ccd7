// SPDX-License-Identifier: MIT
#include "controls/help_file.h"

namespace glyphveil {

QString HelpFilePath(const QString& programFolder) {
    return programFolder + QStringLiteral("Tessaron.html");
}

QString QuoteFileNameForLaunch(const QString& fileName) {
    // Only spaces and commas cause quoting: "a b.txt" gets quotes, while a name holding a tab
    // stays as it is.
    if (fileName.contains(u' ') || fileName.contains(u','))
        return u'"' + fileName + u'"';
    return fileName;
}

}  // namespace glyphveil
