// SPDX-License-Identifier: MIT
#include "frame/piece_encoder.h"

#include <algorithm>

#include "platform/core/text_codec.h"

namespace glyphveil {
namespace {

// A text whose first unit is this mark already carries one, so DecideUtf16Mark adds none and the
// mark is not written twice.
constexpr char16_t kByteOrderMark = 0xFEFF;
// Bytes gathered before they go to the sink: large enough to keep calls rare.
constexpr std::size_t kFlushBytes = 1 << 16;
// Units encoded in one step, so a buffer holds at most kFlushBytes plus one
// step's bytes (3 per unit at most) however large the piece.
constexpr std::size_t kStepUnits = 1 << 14;

// A high surrogate at the end of a step is held back so its pair is encoded as one character.
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

// Only UTF-16 leaves the mark undecided; the first non-empty Put or Finish decides it. Buffer
// room: a step of 16384 units plus one held unit, 3 bytes each at most, is added only while used_
// is below kFlushBytes. The extra 16 bytes take a mark, the closing CR LF and the odd byte.
PieceEncoder::PieceEncoder(TextEncoding encoding, int oddTrailingByte, const ByteSink& sink,
                           bool closingLineEnd)
    : encoding_(encoding),
      oddTrailingByte_(oddTrailingByte),
      closingLineEnd_(closingLineEnd),
      sink_(sink),
      markDecided_(encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE) {
    // Sized once: encoders write straight into it, and used_ says how much
    // holds bytes, so no step zero-fills room it then overwrites.
    buffer_.resize(kFlushBytes + 3 * (kStepUnits + 1) + 16);
    // The mark goes into the buffer and reaches the sink with the first flush.
    if (encoding == TextEncoding::Utf8WithMark) Append("\xEF\xBB\xBF");
}

void PieceEncoder::DecideUtf16Mark(bool textStartsWithMark) {
    if (markDecided_) return;
    markDecided_ = true;
    if (!textStartsWithMark) Append(encoding_ == TextEncoding::Utf16BE ? "\xFE\xFF" : "\xFF\xFE");
}

bool PieceEncoder::Put(std::u16string_view piece) {
    if (piece.empty()) return true;
    // Only the first non-empty piece decides; later calls return at once.
    DecideUtf16Mark(piece.front() == kByteOrderMark);
    while (!piece.empty()) {
        // Example: 40000 units are encoded in steps of 16384, 16384 and 7232 units, with a flush
        // check after each step.
        const std::size_t step = std::min(piece.size(), kStepUnits);
        if (!PutBounded(piece.substr(0, step))) return false;
        piece.remove_prefix(step);
    }
    return true;
}

// Encodes one bounded piece, keeping a surrogate pair together across the cut.
bool PieceEncoder::PutBounded(std::u16string_view piece) {
    // The high surrogate held from the last step or call is joined with this step's first unit.
    // Steps are never empty, so front exists.
    if (held_ != 0) {
        const char16_t pair[2] = {held_, piece.front()};
        held_ = 0;
        if (!EncodeText(std::u16string_view(pair, 2))) return false;
        piece.remove_prefix(1);
    }
    // The check for an empty piece covers a step whose only unit was just used to complete a held
    // pair.
    if (!piece.empty() && IsHighSurrogate(piece.back())) {
        held_ = piece.back();
        piece.remove_suffix(1);
    }
    if (!EncodeText(piece)) return false;
    // The sink is called only once 64 KiB has gathered, so it gets few, large chunks until Finish.
    return used_ < kFlushBytes || Flush();
}

bool PieceEncoder::Finish() {
    // A text handed over in no pieces still gets its UTF-16 mark.
    DecideUtf16Mark(false);
    // A high surrogate at the very end has no partner and is encoded alone, so the codec decides
    // whether it fails.
    if (held_ != 0) {
        const char16_t lone = held_;
        held_ = 0;
        if (!EncodeText(std::u16string_view(&lone, 1))) return false;
    }
    if (closingLineEnd_) EncodeUnits(u"\r\n", nullptr);
    // The byte kept from an odd-length UTF-16 page goes back last, so the written file has the
    // same length. The default -1 writes nothing.
    if (oddTrailingByte_ >= 0 && oddTrailingByte_ <= 0xFF)
        buffer_[used_++] = static_cast<char>(oddTrailingByte_);
    return Flush();
}

// badIndex_ counts from the start of all text given. Example: with 100 units already encoded, a
// fault at offset 3 gives 103.
bool PieceEncoder::EncodeText(std::u16string_view units) {
    std::size_t bad = 0;
    if (!EncodeUnits(units, &bad)) {
        badIndex_ = encoded_ + bad;
        badUnit_ = units[bad];
        return false;
    }
    encoded_ += units.size();
    return true;
}

bool PieceEncoder::EncodeUnits(std::u16string_view units, std::size_t* bad) {
    char* p = buffer_.data() + used_;
    std::size_t written = 0;
    bool ok = true;
    switch (encoding_) {
        case TextEncoding::Utf8:
        case TextEncoding::Utf8WithMark:
            ok = codec::EncodeUtf8To(units, p, written, bad);
            break;
        case TextEncoding::Cp932:
            ok = codec::EncodeCp932To(units, p, written, bad);
            break;
        case TextEncoding::AsciiBytes:
            ok = codec::EncodeAsciiBytesTo(units, p, written, bad);
            break;
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: {
            const bool little = encoding_ == TextEncoding::Utf16LE;
            // Each unit becomes two bytes, low byte first for LE and high byte first for BE; no
            // unit is refused, so UTF-16 always succeeds.
            for (const char16_t unit : units) {
                *p++ = static_cast<char>(little ? unit & 0xFF : unit >> 8);
                *p++ = static_cast<char>(little ? unit >> 8 : unit & 0xFF);
            }
            written = 2 * units.size();
            break;
        }
    }
    used_ += written;
    return ok;
}

// Used only for marks, which fit the buffer's spare room.
void PieceEncoder::Append(std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
    used_ += bytes.size();
}

bool PieceEncoder::Flush() {
    // An empty buffer never calls the sink; used_ is reset whether or not the sink succeeds.
    const bool ok = used_ == 0 || sink_(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return ok;
}

}  // namespace glyphveil
