// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstddef>
#include <functional>

#include "folderrun/folder_walk.h"
#include "frame/batch_result.h"

namespace glyphveil {

// Rewrites one page from sourcePath into destinationPath (absolute names)
// through the one page reader/writer, exactly as a single-page run does.
// Called from several threads at once, so it must share nothing it changes.
using PageJob =
    std::function<BatchResult(const QString& sourcePath, const QString& destinationPath)>;

// Where a folder run reads and writes.
struct FolderRunPlan {
    QString sourceRoot;       // absolute, no trailing '/'
    QString destinationRoot;  // absolute; the same as sourceRoot for a run in place
    bool inPlace = false;
    bool dryRun = false;  // rewrite into nothing: count, list, write no file
    int jobs = 1;
};

// What happened to one file of the walk.
struct FolderItemOutcome {
    const WalkEntry* entry = nullptr;
    bool page = false;  // a page rewritten (or counted); false: a file copied or a file that failed
    BatchResult result;
};

struct FolderRunTotals {
    std::size_t changed = 0;
    std::size_t unchanged = 0;
    std::size_t failed = 0;
    std::size_t addressesFound = 0;
    std::size_t addressesHidden = 0;
    std::size_t pagesDone = 0;
    std::size_t pages = 0;  // pages in the walk
    qint64 bytesDone = 0;   // bytes of the pages done
    qint64 bytes = 0;       // bytes of every page in the walk
};

struct FolderRunHooks {
    // Every outcome, in the walk's order whatever order the threads finish in.
    std::function<void(const FolderItemOutcome&, const FolderRunTotals&)> reported;
    // Now and then while pages are worked on (on the calling thread).
    std::function<void(const FolderRunTotals&)> progress;
};

// Works through walk with plan.jobs threads: pages through job, other files
// copied unchanged into a mirror (untouched in place), mirror folders made
// first. Only plan.jobs files are in flight at any time, each read once.
// A failure is reported and the run goes on; nothing else is touched.
FolderRunTotals RunFolder(const WalkResult& walk, const FolderRunPlan& plan, const PageJob& job,
                          const FolderRunHooks& hooks);

}  // namespace glyphveil
