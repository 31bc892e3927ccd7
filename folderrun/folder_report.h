// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include "folderrun/folder_run.h"

namespace glyphveil {

// The one line that ends a folder run: pages changed, unchanged, failed and
// addresses hidden ("would" forms for a dry run). No line end.
QString FolderSummaryLine(const FolderRunTotals& totals, bool dryRun);

// The progress line for a terminal: pages done / total, MB/s, time left
// (from the bytes still to do at the rate so far). No line end.
QString FolderProgressLine(const FolderRunTotals& totals, double seconds);

// One page's record for --json, a compact JSON object: path (relative),
// page, changed, addressesFound, addressesHidden, failure (null or the reason).
QString FolderJsonItem(const FolderItemOutcome& outcome);
// The summary object for --json.
QString FolderJsonSummary(const FolderRunTotals& totals, bool dryRun);

}  // namespace glyphveil
