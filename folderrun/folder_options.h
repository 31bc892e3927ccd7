// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

namespace glyphveil {

// What /E and /FE were asked to do beyond SOURCE and DEST. The folder
// options only mean something for a folder SOURCE.
struct FolderOptions {
    QString source;
    QString destination;
    int jobs = 0;  // 0: one per processor core
    bool hidden = false;
    bool dryRun = false;
    bool json = false;
    QStringList include;
    QStringList exclude;
    bool folderOptionGiven = false;  // any of the above but source and destination
};

struct FolderOptionsParse {
    FolderOptions options;
    QString error;        // empty when the words were understood
    QStringList unknown;  // words that look like options but aren't ours
};

// Reads the words after /E or /FE: --jobs N (or --jobs=N), --hidden,
// --include GLOB and --exclude GLOB (each repeatable), --dry-run, --json,
// anywhere among SOURCE and DEST; "--" ends the options, so a page may be
// called "--x". Further names are ignored, as a single-page run ignores them.
FolderOptionsParse ParseFolderOptions(const QStringList& words);

}  // namespace glyphveil
