// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>

#include "folderrun/folder_run.h"
#include "riskcheck/fix/batch_fix.h"

namespace glyphveil {

// /E on one page of a folder, as FixHTMLFile does it for a single page, with
// a random source of its own per page (seeded with fixedSeed when given).
PageJob MakeFixPageJob(const BatchFixOptions& options, std::optional<std::uint64_t> fixedSeed);

// /FE on one page of a folder. Each page draws from a random source of its
// own: seeded with fixedSeed when given (so each page comes out as a
// single-page run with that seed writes it), else from the clock. The
// addresses it counts as hidden are those outside script, style and other
// text the page encoding leaves as written.
PageJob MakeEncodePageJob(std::optional<std::uint64_t> fixedSeed);

}  // namespace glyphveil
