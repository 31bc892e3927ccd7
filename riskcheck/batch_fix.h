// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include "frame/batch_result.h"

namespace glyphveil {

// /E: encodes every plainly written mail address of source into destination
// (source resolved against the current folder, destination against the
// source's folder). Reads "UseHexCode" and "EncodeType" from the settings.
BatchResult FixHTMLFile(const QString& source, const QString& destination);

}  // namespace glyphveil
