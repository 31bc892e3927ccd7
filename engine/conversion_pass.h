// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

#include "engine/engine_options.h"
#include "engine/output_writer.h"
#include "engine/random_source.h"

namespace glyphveil {

enum class PassKind {
    kMain,      // the text itself
    kNoScript,  // the fallback text of a script type: quotes kept, only "mailto:"
                // counts as a URL prefix, and no new link value begins
};

// Walks `text` once, asking the character rules about every character and
// appending the result to `out`. Moves `state`. Linear in the text.
void RunConversionPass(std::u16string_view text, PassKind kind, const EngineOptions& options,
                       ConversionState& state, RandomSource& random, OutputWriter& out);

// A first guess at the output size, so the writer seldom has to grow.
std::size_t ExpectedOutputUnits(std::size_t textUnits, const EngineOptions& options);

}  // namespace glyphveil
