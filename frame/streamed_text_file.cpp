// SPDX-License-Identifier: MIT
#include "frame/streamed_text_file.h"

#include "frame/piece_encoder.h"
#include "platform/core/atomic_file.h"

namespace glyphveil {

bool WriteStreamedTextFile(const QString& path, TextEncoding encoding, int oddTrailingByte,
                           const std::function<bool(const TextPieceSink& put)>& produce,
                           QString* error) {
    return WriteFileAtomically(
        path,
        [&](const ByteSink& sink, QString* produceError) {
            PieceEncoder encoder(encoding, oddTrailingByte, sink);
            const TextPieceSink put = [&](std::u16string_view piece) { return encoder.Put(piece); };
            const bool ok = produce(put) && encoder.Finish();
            // A failed sink is reported by WriteFileAtomically with the system's reason.
            if (!ok && encoder.BadUnit() != 0 && produceError) {
                const QString code = QString::number(encoder.BadUnit(), 16)
                                         .toUpper()
                                         .rightJustified(4, QLatin1Char('0'));
                *produceError = path + QStringLiteral(": the character U+") + code +
                                QStringLiteral(" cannot be written in ") + EncodingName(encoding);
            }
            return ok;
        },
        error);
}

}  // namespace glyphveil
