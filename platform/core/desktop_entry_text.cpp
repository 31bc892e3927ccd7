// SPDX-License-Identifier: MIT
#include "platform/core/desktop_entry_text.h"

namespace glyphveil {

// Returns the first key whose trimmed name matches exactly (case counts) inside a [Desktop Entry]
// group; an empty result can mean either a missing key or an empty value.
QString DesktopEntryValue(const QStringList& lines, const QString& key) {
    bool inGroup = false;
    for (const QString& line : lines) {
        // Every line starting with '[' ends the current group, and only an exact "[Desktop Entry]"
        // starts a readable one, so keys before any header are never read.
        if (line.startsWith(u'[')) {
            inGroup = line.trimmed() == u"[Desktop Entry]";
            continue;
        }
        if (!inGroup) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed() != key) continue;
        return line.mid(eq + 1).trimmed();
    }
    return QString();
}

QString UnescapeDesktopValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A lone backslash at the very end is kept as it stands.
        if (c != u'\\' || i + 1 >= value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
            case 's':
                out.append(u' ');
                break;
            case 'n':
                out.append(u'\n');
                break;
            case 't':
                out.append(u'\t');
                break;
            case 'r':
                out.append(u'\r');
                break;
            case '\\':
                out.append(u'\\');
                break;
            // Unknown escapes keep their backslash, so a quoting backslash survives for
            // SplitExecValue: the file text "a\\\"b" unescapes to "a\"b" and then splits to a"b.
            default:
                out.append(u'\\').append(next);
        }
    }
    return out;
}

QStringList SplitExecValue(const QString& fileValue) {
    const QString value = UnescapeDesktopValue(fileValue);
    QStringList out;
    QString current;
    bool quoted = false;
    // Marks that a word has begun, so "" gives an empty argument while repeated spaces give none:
    // a  "" splits to ["a", ""].
    bool any = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < value.size()) {
                current.append(value[++i]);
            } else if (c == u'"') {
                quoted = false;
            } else if (c == u'%' && i + 1 < value.size() && value[i + 1] == u'%') {
                current.append(u'%');
                ++i;
            } else {
                current.append(c);
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u' ') {
            if (any) out.append(current);
            current.clear();
            any = false;
        } else if (c == u'%' && i + 1 < value.size() && value[i + 1] == u'%') {
            current.append(u'%');
            ++i;
            any = true;
        } else {
            current.append(c);
            any = true;
        }
    }
    // An unclosed quote still yields the word gathered so far.
    if (any) out.append(current);
    return out;
}

}  // namespace glyphveil
