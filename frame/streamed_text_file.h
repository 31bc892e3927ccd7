// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <string_view>

#include "frame/text_file.h"

namespace glyphveil {

// Receives consecutive pieces of a text; returns false to stop the producer.
using TextPieceSink = std::function<bool(std::u16string_view piece)>;

// Writes a text that is produced piece by piece with exactly the bytes
// WriteTextFile would write for the whole text (mark, encoding, the closing
// CR LF, an odd trailing byte), atomically, so that a large result is never
// held whole. produce() calls put() with each piece and returns false to
// abandon the write. Fails without touching the destination; *error gets
// "<path>: <reason>".
bool WriteStreamedTextFile(const QString& path, TextEncoding encoding, int oddTrailingByte,
                           const std::function<bool(const TextPieceSink& put)>& produce,
                           QString* error);

}  // namespace glyphveil
