// SPDX-License-Identifier: MIT
#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace glyphveil {

// One --include/--exclude pattern, matched against a path relative to the
// folder being walked ("blog/2024/post.html"). '*' and '?' stay within one
// name, "**" crosses folders, [abc] and [!abc] are sets. A pattern without
// '/' is tried against every name of the path ("*.draft.html", "drafts");
// one with '/' against the path from its start. Either also matches a file
// whose folder it matches ("drafts" and "blog/old" take everything below).
class PathGlob {
public:
    explicit PathGlob(const QString& pattern);
    bool Matches(const QString& relativePath) const;
    bool IsValid() const { return regex_.isValid(); }

private:
    QRegularExpression regex_;
    bool anyName_;
};

// True when any of globs matches.
bool AnyGlobMatches(const std::vector<PathGlob>& globs, const QString& relativePath);
std::vector<PathGlob> MakeGlobs(const QStringList& patterns);

}  // namespace glyphveil
