// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "frame/text_file.h"
#include "platform/core/atomic_file.h"

namespace glyphveil {

// Turns a text given piece by piece into a text file's bytes: the mark the
// encoding wants, the encoded text, one closing CR LF (unless the text keeps
// its own line ends) and the odd trailing byte. However the text is cut, the bytes are those of the
// whole text, so the whole-text writer and the streamed writer share this one encoder. Bytes go to
// sink in blocks of bounded size; a large piece is never encoded whole first.
class PieceEncoder {
public:
    // sink must outlive the encoder.
    PieceEncoder(TextEncoding encoding, int oddTrailingByte, const ByteSink& sink,
                 bool closingLineEnd = true);

    // Appends the next piece of the text. Returns false when sink fails or a
    // unit can't be written (see BadIndex); the encoder is then spent.
    bool Put(std::u16string_view piece);

    // Ends the text: a high surrogate still waiting for its partner is encoded
    // alone, then the line break and the odd byte follow and all is flushed.
    bool Finish();

    // After a failure: the index within the whole text of the unit that can't
    // be written, and that unit; npos and 0 when sink failed instead.
    std::size_t BadIndex() const { return badIndex_; }
    char16_t BadUnit() const { return badUnit_; }

private:
    void DecideUtf16Mark(bool textStartsWithMark);
    bool PutBounded(std::u16string_view piece);
    bool EncodeText(std::u16string_view units);
    bool EncodeUnits(std::u16string_view units, std::size_t* bad);
    void Append(std::string_view bytes);
    bool Flush();

    TextEncoding encoding_;
    int oddTrailingByte_;
    bool closingLineEnd_;
    const ByteSink& sink_;
    std::string buffer_;  // fixed size; the first used_ bytes are waiting for sink
    std::size_t used_ = 0;
    // A UTF-16 text that doesn't begin with U+FEFF gets the mark in front; its
    // first unit decides, so the mark waits for the first non-empty piece.
    bool markDecided_;
    char16_t held_ = 0;        // high surrogate that ended the last piece
    std::size_t encoded_ = 0;  // text units encoded so far (held_ not counted)
    std::size_t badIndex_ = std::u16string_view::npos;
    char16_t badUnit_ = 0;
};

}  // namespace glyphveil
