// SPDX-License-Identifier: MIT
#include "launcher/system_description.h"

#include <QHash>
#include <QStringList>

#include "platform/core/system_info.h"

namespace glyphveil {
namespace {

// os-release is shell-like: KEY=value, the value possibly quoted with
// backslash escapes inside double quotes.
QString Unquote(QString value) {
    // Outer quotes come off only when the first and last characters are the same quote mark, so a
    // value of one quote character stays as it is.
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        const QChar quote = value.front();
        value = value.mid(1, value.size() - 2);
        // Inside double quotes, each backslash is dropped and the character after it is kept
        // literally, so "a \"b\" c" becomes a "b" c; a final lone backslash is kept, and
        // single-quoted text is kept unchanged.
        if (quote == u'"') {
            QString plain;
            for (qsizetype i = 0; i < value.size(); ++i) {
                if (value[i] == u'\\' && i + 1 < value.size()) ++i;
                plain += value[i];
            }
            value = plain;
        }
    }
    return value;
}

QHash<QString, QString> ParseOsRelease(const QString& text) {
    QHash<QString, QString> fields;
    // Splitting on "\n" leaves any "\r" at a line's end, and trimmed removes it.
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        // A line with no "=" or starting with "=" has no key and is skipped; the value is
        // everything after the first "=".
        if (equals <= 0) continue;
        // QHash::insert replaces, so a key given twice keeps its last value.
        fields.insert(trimmed.left(equals).trimmed(), Unquote(trimmed.mid(equals + 1)));
    }
    return fields;
}

QString DistributionName(const QString& osRelease) {
    const QHash<QString, QString> fields = ParseOsRelease(osRelease);
    const QString pretty = fields.value(QStringLiteral("PRETTY_NAME"));
    if (!pretty.isEmpty()) return pretty;
    const QString name = fields.value(QStringLiteral("NAME"));
    const QString version = fields.value(QStringLiteral("VERSION"));
    // NAME=Foo with VERSION=2 gives "Foo 2"; a VERSION without a NAME is dropped, and the result
    // is empty.
    if (!name.isEmpty() && !version.isEmpty()) return name + u' ' + version;
    return name;
}

}  // namespace

QString DescribeLinuxSystem(const QString& osRelease, const QString& kernelRelease) {
    QString name = DistributionName(osRelease);
    const QString kernel = kernelRelease.trimmed();
    // For example, an empty os-release with kernel "6.1.0" gives "Linux Build: 6.1.0", and a name
    // with no kernel gives the name alone.
    if (name.isEmpty() && kernel.isEmpty()) return {};
    if (name.isEmpty()) name = QStringLiteral("Linux");
    if (kernel.isEmpty()) return name;
    return name + QStringLiteral(" Build: ") + kernel;
}

QString DescribeSystem(SystemInfo& info) {
    return DescribeLinuxSystem(info.OsRelease(), info.KernelRelease());
}

// Describes the running system through HostSystemInfo, using the same formatting as the overload
// above.
QString DescribeSystem() {
    HostSystemInfo host;
    return DescribeSystem(host);
}

}  // namespace glyphveil
