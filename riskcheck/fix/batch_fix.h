// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <memory>

#include "engine/random_source.h"
#include "frame/batch_result.h"

namespace glyphveil {

// What /E takes from the settings, read by the caller: the output type of
// plain occurrences ("EncodeType") and the number form ("UseHexCode").
struct BatchFixOptions {
    int encodeType = 2;
    int useHexCode = 0;
    bool scriptWholeLink = true;  // script types write whole mail links
};

// /E: encodes every plainly written mail address of source into destination
// (source resolved against the current folder, destination against the
// source's folder, "-" for standard input or output). A page without
// addresses is copied as it is (left alone when it is its own destination);
// the result is written in the source's encoding with every other byte as it
// was (see TransformPageFile).
BatchResult FixHTMLFile(const QString& source, const QString& destination,
                        const BatchFixOptions& options,
                        std::shared_ptr<RandomSource> random = nullptr);

}  // namespace glyphveil
