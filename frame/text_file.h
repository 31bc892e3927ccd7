// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace glyphveil {

// How a text file was stored; a file made from another file is written back
// the same way so that its declared charset stays true.
enum class TextEncoding {
    Utf8,          // no mark (also the encoding of files we create)
    Utf8WithMark,  // EF BB BF
    Utf16LE,       // FF FE; the mark stays in the text as U+FEFF
    Cp932,         // legacy Japanese (Shift_JIS, Windows flavour)
};

struct TextFileContent {
    std::u16string text;
    TextEncoding encoding = TextEncoding::Utf8;
    // A UTF-16 file of odd length: its last byte, written back after the text.
    int oddTrailingByte = -1;
};

// Reads a whole text file: UTF-16LE after FF FE (mark kept as U+FEFF, no line
// handling); otherwise the bytes are decoded as UTF-8 (mark EF BB BF dropped)
// when valid, else as code page 932, and the lines (ended by CR LF or a lone
// CR) are joined with CR LF, leading empty lines dropped, no break after the
// last line. Returns false with a readable *error when the file can't be read.
bool ReadTextFile(const QString& fileName, TextFileContent& out, QString* error);

// Writes text followed by one CR LF, in the given encoding (a UTF-8 mark is
// written for Utf8WithMark), atomically. Fails without touching the
// destination when the file can't be written or a character can't be held by
// the encoding (never a silent "?").
bool WriteTextFile(const QString& path, std::u16string_view text, TextEncoding encoding,
                   QString* error, int oddTrailingByte = -1);

}  // namespace glyphveil
