// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <memory>

#include "engine/random_source.h"
#include "frame/batch_result.h"

namespace glyphveil {

// /E: encodes every plainly written mail address of source into destination
// (source resolved against the current folder, destination against the
// source's folder). Reads "UseHexCode" and "EncodeType" from the settings.
// A page without addresses is copied as it is (left alone when it is its own
// destination); the result is written in the source's encoding, atomically.
BatchResult FixHTMLFile(const QString& source, const QString& destination);

// The same, drawing from the given random source (null: clock-seeded).
BatchResult FixHTMLFile(const QString& source, const QString& destination, std::shared_ptr<RandomSource> random);

}  // namespace glyphveil
