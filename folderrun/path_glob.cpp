// SPDX-License-Identifier: MIT
#include "folderrun/path_glob.h"

namespace glyphveil {
namespace {

// Builds an unanchored regex body, one glob character at a time. For example, "a*.html" becomes
// "a[^/]*\.html".
QString GlobToRegex(const QString& glob) {
    QString rx;
    for (qsizetype i = 0; i < glob.size(); ++i) {
        const QChar c = glob.at(i);
        if (c == u'*') {
            if (i + 1 < glob.size() && glob.at(i + 1) == u'*') {
                ++i;
                // "**/" also matches no folder at all: "**/a.html" takes "a.html".
                if (i + 1 < glob.size() && glob.at(i + 1) == u'/') {
                    ++i;
                    rx += QStringLiteral("(?:.*/)?");
                } else {
                    rx += QStringLiteral(".*");
                }
            } else {
                rx += QStringLiteral("[^/]*");
            }
        } else if (c == u'?') {
            rx += QStringLiteral("[^/]");
        } else if (c == u'[') {
            // The search starts one past the character after '[', so a ']' placed first is a
            // member of the set and does not close it. For example, "[]a]" is the set "]a".
            const qsizetype close = glob.indexOf(u']', i + 2);
            // With no closing ']', the '[' is matched as a literal character.
            if (close < 0) {
                rx += QStringLiteral("\\[");
                continue;
            }
            QString set = glob.mid(i + 1, close - i - 1);
            const bool negated = set.startsWith(u'!');
            if (negated) set.remove(0, 1);
            // Backslash and '[' are escaped for the regex; every other set character passes as
            // written.
            set.replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
                .replace(QStringLiteral("["), QStringLiteral("\\["));
            // A negated set also shuts out '/', so "[!a]" becomes "[^/a]" and matches one
            // character within a name.
            rx += (negated ? QStringLiteral("[^/") : QStringLiteral("[")) + set + u']';
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return rx;
}

}  // namespace

// anyName_ is decided on the raw pattern, so "drafts/" counts as anchored at the path's start even
// though its '/' is chopped below.
PathGlob::PathGlob(const QString& pattern) : anyName_(!pattern.contains(u'/')) {
    QString body = pattern;
    while (body.startsWith(QStringLiteral("./"))) body.remove(0, 2);
    while (body.endsWith(u'/')) body.chop(1);
    // The pattern names the path or one of its folders; anything may follow below.
    const QString rx = GlobToRegex(body) + QStringLiteral("(?:/.*)?");
    regex_.setPattern(anyName_ ? QStringLiteral("^(?:.*/)?") + rx + u'$' : u'^' + rx + u'$');
    regex_.optimize();
}

bool PathGlob::Matches(const QString& relativePath) const {
    // A pattern whose regex failed to compile matches no path.
    return regex_.isValid() && regex_.match(relativePath).hasMatch();
}

bool AnyGlobMatches(const std::vector<PathGlob>& globs, const QString& relativePath) {
    // An empty list matches nothing.
    for (const PathGlob& glob : globs)
        if (glob.Matches(relativePath)) return true;
    return false;
}

std::vector<PathGlob> MakeGlobs(const QStringList& patterns) {
    std::vector<PathGlob> globs;
    globs.reserve(static_cast<std::size_t>(patterns.size()));
    for (const QString& p : patterns) globs.emplace_back(p);
    return globs;
}

}  // namespace glyphveil
