// SPDX-License-Identifier: MIT
#include "pageencode/streamed_text_file.h"

#include <string>

#include "platform/core/atomic_file.h"
#include "platform/core/text_codec.h"

namespace glyphveil {
namespace {

// Put flushes once the buffer holds at least this many bytes (65536), so the sink gets large
// blocks rather than one call per piece.
constexpr std::size_t kFlushBytes = 1 << 16;

// The first unit of a UTF-16 pair, which cannot be encoded correctly without the unit that follows
// it.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Encodes pieces into a byte buffer handed to the sink in blocks; keeps a high
// surrogate that ends a piece until its partner arrives.
class PieceEncoder {
public:
    PieceEncoder(TextEncoding encoding, const ByteSink& sink) : encoding_(encoding), sink_(sink) {
        buffer_.reserve(kFlushBytes * 2);
    }

    bool Put(std::u16string_view piece) {
        if (piece.empty()) return true;
        // A high surrogate kept back from the previous piece is joined with this piece's first
        // unit, and the two are encoded together.
        if (held_ != 0) {
            const char16_t pair[2] = {held_, piece.front()};
            held_ = 0;
            if (!Encode(std::u16string_view(pair, 2))) return false;
            piece.remove_prefix(1);
        }
        // For example, a piece ending in U+D83D: that unit waits in held_ while the rest is
        // encoded now, so a pair split across two pieces is never encoded in halves.
        if (!piece.empty() && IsHighSurrogate(piece.back())) {
            held_ = piece.back();
            piece.remove_suffix(1);
        }
        if (!Encode(piece)) return false;
        // Flushes only once the buffer has reached kFlushBytes; a sink that answers false makes
        // Put fail.
        return buffer_.size() < kFlushBytes || Flush();
    }

    bool PutBytes(std::string_view bytes) {
        buffer_.append(bytes);
        return true;
    }

    // Whatever is held back (a lone high surrogate at the very end) goes to the
    // encoder as it is, then the closing line break.
    bool Finish() {
        if (held_ != 0) {
            const char16_t lone = held_;
            held_ = 0;
            if (!Encode(std::u16string_view(&lone, 1))) return false;
        }
        return Encode(u"\r\n");
    }

    bool Flush() {
        // An empty buffer counts as success without calling the sink; the buffer is cleared even
        // when the sink fails.
        const bool ok = buffer_.empty() || sink_(buffer_);
        buffer_.clear();
        return ok;
    }

    char16_t BadUnit() const { return badUnit_; }

private:
    // Appends the encoded bytes to buffer_. On failure the codec gives the index of the unit it
    // could not encode, and that unit is kept for the error message. UTF-16LE writes the low byte,
    // then the high byte (U+20AC gives AC 20), and cannot fail.
    bool Encode(std::u16string_view units) {
        std::size_t bad = 0;
        bool ok = true;
        switch (encoding_) {
            case TextEncoding::Utf8:
            case TextEncoding::Utf8WithMark:
                ok = codec::EncodeUtf8(units, buffer_, &bad);
                break;
            case TextEncoding::Cp932:
                ok = codec::EncodeCp932(units, buffer_, &bad);
                break;
            case TextEncoding::Utf16LE:
                for (const char16_t unit : units) {
                    buffer_.push_back(static_cast<char>(unit & 0xFF));
                    buffer_.push_back(static_cast<char>(unit >> 8));
                }
                break;
        }
        if (!ok) badUnit_ = units[bad];
        return ok;
    }

    TextEncoding encoding_;
    const ByteSink& sink_;
    std::string buffer_;
    char16_t held_ = 0;
    char16_t badUnit_ = 0;
};

}  // namespace

bool WriteStreamedTextFile(const QString& path, TextEncoding encoding, int oddTrailingByte,
                           const std::function<bool(const TextPieceSink& put)>& produce,
                           QString* error) {
    return WriteFileAtomically(
        path,
        [&](const ByteSink& sink, QString* produceError) {
            PieceEncoder encoder(encoding, sink);
            // The UTF-8 mark goes into the buffer before any text.
            if (encoding == TextEncoding::Utf8WithMark) encoder.PutBytes("\xEF\xBB\xBF");
            // A UTF-16 text carries its mark; one that doesn't gets it, so that
            // the file reads back as UTF-16.
            bool markDecided = encoding != TextEncoding::Utf16LE;
            const TextPieceSink put = [&](std::u16string_view piece) {
                if (piece.empty()) return true;
                // Decided by the first non-empty piece. If that piece already starts with U+FEFF,
                // the UTF-16LE path writes it as FF FE, so no second mark is added.
                if (!markDecided) {
                    markDecided = true;
                    if (piece.front() != 0xFEFF) encoder.PutBytes("\xFF\xFE");
                }
                return encoder.Put(piece);
            };
            bool ok = produce(put);
            // The producer gave no text at all: the file still gets its mark, followed only by CR
            // LF.
            if (ok && !markDecided) encoder.PutBytes("\xFF\xFE");
            ok = ok && encoder.Finish();
            // Values outside 0 to 255 (such as -1) add nothing. A byte in range goes after the
            // closing line break and before the final flush.
            if (ok && oddTrailingByte >= 0 && oddTrailingByte <= 0xFF)
                encoder.PutBytes(std::string(1, static_cast<char>(oddTrailingByte)));
            ok = ok && encoder.Flush();
            // Only an encoding failure sets BadUnit; a failure of the sink or the producer leaves
            // no message. The code is upper-case hex padded to four digits, so 0x1F gives "001F".
            if (!ok && encoder.BadUnit() != 0 && produceError) {
                const QString code =
                    QString::number(encoder.BadUnit(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
                *produceError = path + QStringLiteral(": the character U+") + code +
                                QStringLiteral(" cannot be written in ") + EncodingName(encoding);
            }
            return ok;
        },
        error);
}

}  // namespace glyphveil
