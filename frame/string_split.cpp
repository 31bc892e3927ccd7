// SPDX-License-Identifier: MIT
#include "frame/string_split.h"

namespace glyphveil {

QString SplitLine(const QString& text, QString& rest) {
    const qsizetype at = text.indexOf(QLatin1String("\r\n"));
    if (at < 0) {
        rest.clear();
        return text;
    }
    rest = text.mid(at + 2);
    return text.left(at);
}

std::u16string_view SplitLine(std::u16string_view text, std::u16string_view& rest) {
    const std::size_t at = text.find(u"\r\n");
    if (at == std::u16string_view::npos) {
        rest = {};
        return text;
    }
    rest = text.substr(at + 2);
    return text.substr(0, at);
}

QString SplitArgument(const QString& text, QString& rest) {
    if (text.isEmpty()) return QString();
    QString argument;
    QString after;
    if (!text.startsWith(QLatin1Char('"'))) {
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        if (space >= 0) {
            argument = text.left(space);
            after = text.mid(space + 1);
        }
    } else {
        const qsizetype quote = text.indexOf(QLatin1Char('"'), 1);
        if (quote >= 0) {
            argument = text.left(quote + 1);
            // The character after the closing quote (normally the space) is dropped.
            after = text.mid(quote + 2);
        } else {
            after = text.mid(1);
        }
    }
    // With nothing left over, the argument is the whole text, a trailing space or
    // whatever followed a closing quote included.
    if (after.isEmpty()) {
        rest.clear();
        return text;
    }
    rest = after;
    return argument;
}

QString StripQuotes(const QString& s) {
    QString result = s;
    if (result.startsWith(QLatin1Char('"'))) result.remove(0, 1);
    if (result.endsWith(QLatin1Char('"'))) result.chop(1);
    return result;
}

}  // namespace glyphveil
