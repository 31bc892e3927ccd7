// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <string_view>

#include "frame/text_file.h"
#include "platform/core/atomic_file.h"

namespace glyphveil {

// Receives consecutive pieces of a text; returns false to stop the producer.
using TextPieceSink = std::function<bool(std::u16string_view piece)>;
using TextProducer = std::function<bool(const TextPieceSink& put)>;

// The bytes of a text produced piece by piece, exactly those the whole-text
// writer would write for the whole text (mark, encoding, the closing CR LF
// when closingLineEnd, an odd trailing byte), for WriteDestination. A unit
// the encoding can't hold abandons the write with "the character U+XXXX
// cannot be written in <encoding>".
ByteProducer StreamedTextBytes(TextEncoding encoding, int oddTrailingByte, bool closingLineEnd,
                               const TextProducer& produce);

// Writes such a text atomically, so that a large result is never held whole.
// produce() calls put() with each piece and returns false to abandon the
// write. Fails without touching the destination; *error gets "<path>: <reason>".
bool WriteStreamedTextFile(const QString& path, TextEncoding encoding, int oddTrailingByte,
                           const TextProducer& produce, QString* error);

}  // namespace glyphveil
