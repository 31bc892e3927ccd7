// SPDX-License-Identifier: MIT
#include "launcher/version_info.h"

#include <QStringList>

namespace glyphveil {

// QStringList::value gives an empty string past the end, and toInt gives 0 for empty or
// non-numeric text: "2.7" gives 2.7.0, and "2.7.118-rc" gives revision 0.
ProgramVersion ParseVersion(const QString& text) {
    const QStringList parts = text.split(u'.');
    ProgramVersion version;
    version.major = parts.value(0).toInt();
    version.minor = parts.value(1).toInt();
    version.revision = parts.value(2).toInt();
    return version;
}

// GLYPHVEIL_VERSION is fixed when the program is built, not read while it runs.
ProgramVersion BuildVersion() { return ParseVersion(QStringLiteral(GLYPHVEIL_VERSION)); }

QString VersionLine(const ProgramVersion& version) {
    return QStringLiteral("Version %1.%2.%3")
        .arg(QString::number(version.major), QString::number(version.minor),
             QString::number(version.revision));
}

}  // namespace glyphveil
