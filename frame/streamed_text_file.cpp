// SPDX-License-Identifier: MIT
#include "frame/streamed_text_file.h"

#include "frame/piece_encoder.h"

namespace glyphveil {

ByteProducer StreamedTextBytes(TextEncoding encoding, int oddTrailingByte, bool closingLineEnd,
                               const TextProducer& produce) {
    // The returned producer captures its arguments by value, and each call builds a fresh
    // PieceEncoder on the sink it is handed.
    return [=](const ByteSink& sink, QString* error) {
        PieceEncoder encoder(encoding, oddTrailingByte, sink, closingLineEnd);
        // A false from Put, after a failed sink or a unit that can't be written, tells the
        // producer to stop.
        const TextPieceSink put = [&](std::u16string_view piece) { return encoder.Put(piece); };
        // Finish runs only when the producer returns true. An abandoned production returns false
        // without flushing the encoder's remaining bytes.
        const bool ok = produce(put) && encoder.Finish();
        // A failed sink is reported by the writer with the system's reason.
        if (!ok && encoder.BadUnit() != 0 && error) {
            // A nonzero BadUnit marks an encoding failure, not a sink failure. The unit is shown
            // as uppercase hex padded to four digits, e.g. 0xE9 becomes "00E9".
            const QString code = QString::number(encoder.BadUnit(), 16)
                                     .toUpper()
                                     .rightJustified(4, QLatin1Char('0'));
            *error = QStringLiteral("the character U+") + code +
                     QStringLiteral(" cannot be written in ") + EncodingName(encoding);
        }
        return ok;
    };
}

bool WriteStreamedTextFile(const QString& path, TextEncoding encoding, int oddTrailingByte,
                           const TextProducer& produce, QString* error) {
    QString reason;
    // The closing line end is always requested here.
    if (WriteDestination(path, StreamedTextBytes(encoding, oddTrailingByte, true, produce),
                         &reason))
        return true;
    if (error) *error = path + QStringLiteral(": ") + reason;
    return false;
}

}  // namespace glyphveil
