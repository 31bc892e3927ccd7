// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <vector>

#include "folderrun/path_glob.h"

namespace glyphveil {

// One file below the folder a run walks, by its path relative to that folder.
struct WalkEntry {
    enum class Kind {
        Page,        // a page to rewrite
        PageLink,    // a symbolic link to a regular page file
        Other,       // a regular file (or a link to one) that is no page or was left out
        Unusable,    // a FIFO, socket, device or dangling link: read by nobody
        Unreadable,  // a folder that could not be listed
    };
    QString relative;
    Kind kind = Kind::Other;
    qint64 size = 0;
    QString sameFileAs;  // a page reached before by another hard link (relative), else empty
    QString reason;      // Unusable, Unreadable: why
};

struct WalkRules {
    bool hidden = false;            // walk folders whose names start with '.'
    std::vector<PathGlob> include;  // empty: every page
    std::vector<PathGlob> exclude;
    // A folder never walked into (a mirror's destination inside its
    // source), by device and inode; 0 for none.
    dev_t skipDevice = 0;
    ino_t skipInode = 0;
};

struct WalkResult {
    std::vector<WalkEntry> entries;  // in a stable order: names sorted, folders depth first
    QStringList folders;             // relative paths of the folders walked, parents first
};

// True for the names a folder run treats as pages: .html, .htm, .xhtml, .shtml (any case).
bool HasPageExtension(const QString& name);

// Lists root's files. Symbolic links to folders are not followed (a link
// can lead out of the tree or round in a loop); hidden folders are skipped
// unless rules.hidden. Only the names are kept: no file is opened.
WalkResult WalkFolder(const QString& root, const WalkRules& rules);

}  // namespace glyphveil
