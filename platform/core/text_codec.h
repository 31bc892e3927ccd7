// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace glyphveil {

// Byte encodings Glyphveil reads and writes. Decoding never loses bytes: a byte
// that is not part of a valid sequence becomes the lone surrogate U+DC00 + byte
// (U+DC80..U+DCFF), which the engine leaves alone and the encoder turns back into
// that byte. Encoding fails (returns false) only for a unit the encoding cannot hold.
// Code page 932 has a few characters with two byte forms (NEC and IBM copies of
// some kanji and symbols); they are written in the one form its table lists, and
// the JIS look-alikes U+301C, U+2016, U+2212, U+00A2, U+00A3, U+00AC are written
// as the code page 932 characters they stand for (FF5E, 2225, FF0D, FFE0, FFE1, FFE2).
namespace codec {

bool IsValidUtf8(std::string_view bytes);
std::u16string DecodeUtf8(std::string_view bytes);   // invalid bytes escaped
std::u16string DecodeCp932(std::string_view bytes);  // invalid bytes escaped
// Appends the encoded form of text to out. On failure, *badIndex (if given)
// receives the index of the first unit that cannot be written.
bool EncodeUtf8(std::u16string_view text, std::string& out, std::size_t* badIndex = nullptr);
bool EncodeCp932(std::u16string_view text, std::string& out, std::size_t* badIndex = nullptr);
// The same into memory the caller holds, with room for 3 (UTF-8), 2 (code
// page 932) or 1 (ASCII bytes) bytes per unit: no zero-filled string to grow
// first. written receives the bytes written, on failure those before the bad unit.
bool EncodeUtf8To(std::u16string_view text, char* out, std::size_t& written,
                  std::size_t* badIndex = nullptr);
bool EncodeCp932To(std::u16string_view text, char* out, std::size_t& written,
                   std::size_t* badIndex = nullptr);

// ASCII as text, every other byte as its escape; and back (a unit that is
// neither fails).
std::u16string DecodeAsciiBytes(std::string_view bytes);
bool EncodeAsciiBytes(std::u16string_view text, std::string& out, std::size_t* badIndex = nullptr);
bool EncodeAsciiBytesTo(std::u16string_view text, char* out, std::size_t& written,
                        std::size_t* badIndex = nullptr);

// Code page 932 length of one UTF-16 unit: 1, 2, or 0 when it cannot be written.
int Cp932Length(char16_t unit);

}  // namespace codec
}  // namespace glyphveil
