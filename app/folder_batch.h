// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "frame/startup.h"
#include "riskcheck/fix/batch_fix.h"

namespace glyphveil {

// What the page routines take from the settings and the environment, read
// once by the caller before any thread starts.
struct FolderBatchSettings {
    BatchFixOptions fix;
    std::optional<std::uint64_t> fixedSeed;
};

// /E or /FE when SOURCE is a folder (or a folder option is given): rewrites
// every page below it into DEST, mirrored, or in place when DEST is SOURCE.
// Returns the exit status (0 every page done, 1 some failed, 2 bad
// arguments), or nothing when the request is a single-page run.
// printFailure prints one "<program>: ..." line on stderr.
std::optional<int> RunFolderBatch(const RunRequest& request, const FolderBatchSettings& settings,
                                  const std::function<void(const QString&)>& printFailure);

}  // namespace glyphveil
