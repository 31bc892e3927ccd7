// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/atomic_file.h"

namespace glyphveil {

// How a text file was stored; a file made from another file is written back
// the same way so that its declared charset stays true.
enum class TextEncoding {
    Utf8,          // no mark (also the encoding of files we create)
    Utf8WithMark,  // EF BB BF
    Utf16LE,       // FF FE; the mark stays in the text as U+FEFF
    Utf16BE,       // FE FF; the mark stays in the text as U+FEFF
    Cp932,         // legacy Japanese (Shift_JIS, Windows flavour)
    // A page that declares another ASCII-based encoding (ISO-8859-1,
    // EUC-JP, ...): its ASCII is read as text and every other byte is kept
    // as it stands, so nothing is ever written in a form the page doesn't use.
    AsciiBytes,
};

struct TextFileContent {
    std::u16string text;
    TextEncoding encoding = TextEncoding::Utf8;
    // A UTF-16 file of odd length: its last byte, written back after the text.
    int oddTrailingByte = -1;
    // Whether the writer closes the text with one CR LF: files whose lines
    // were gathered get it; a page read as it stands (ReadPageBytes) has its
    // own line ends in the text, the last one included or not.
    bool closingLineEnd = true;
};

// Reads a whole text file: UTF-16LE after FF FE, UTF-16BE after FE FF (mark
// kept as U+FEFF, no line handling); otherwise the bytes are decoded as UTF-8 (mark EF BB BF
// dropped) when valid, else as code page 932, and the lines (ended by CR LF or a lone CR) are
// joined with CR LF, leading empty lines dropped, no break after the last line. Bytes that are not
// part of a character are kept as escapes (see text_codec.h), so writing the text back gives them
// back. Returns false with a readable *error ("<file>: <reason>") when the file can't be read.
bool ReadTextFile(const QString& fileName, TextFileContent& out, QString* error);

// Writes text followed by one CR LF, in the given encoding (a UTF-8 mark is
// written for Utf8WithMark; a UTF-16 text that doesn't begin with U+FEFF gets
// the mark in front so the file reads back as UTF-16), then the odd trailing
// byte when there is one, atomically. Fails without touching the destination
// when the file can't be written or a character can't be held by the encoding
// (never a silent "?"; *error names the character and its line).
bool WriteTextFile(const QString& path, std::u16string_view text, TextEncoding encoding,
                   QString* error, int oddTrailingByte = -1);

// UTF-16 bytes (content.encoding says which order) into content.text, the
// mark included; an odd last byte goes to content.oddTrailingByte.
void DecodeUtf16(std::string_view bytes, TextFileContent& content);

// ReadTextFile's work on bytes already in memory: mark, decoding, lines.
TextFileContent DecodeTextFileBytes(std::string_view bytes);

// The reader's line gathering, in place and in linear time: every line break
// (CR LF or a lone CR) becomes CR LF, empty lines at the start are dropped and
// the break after the last line goes; a lone LF is an ordinary character.
void GatherLines(std::u16string& text);

// WriteTextFile's bytes, handed to sink in pieces of bounded size so a large
// text is never held a second time as one byte string. Returns false when sink
// fails (*badIndex = npos) or a unit can't be written (*badIndex = its index).
bool EncodeTextFile(std::u16string_view text, TextEncoding encoding, int oddTrailingByte,
                    const ByteSink& sink, std::size_t* badIndex = nullptr,
                    bool closingLineEnd = true);

// A page's bytes read as they stand: the decoding behind ReadPage
// (page_file.h), which every reader of pages goes through: the page's own declaration decides the
// encoding (a byte-order mark; else a <meta charset> or http-equiv declaration in the first 1,024
// bytes; else UTF-8 when the bytes are mostly valid UTF-8; else code page 932), bytes that don't
// decode are kept as escapes, and the line ends stay in the text exactly as they are
// (closingLineEnd is false). So a text written back unchanged gives back the same bytes. Returns
// false with *reason for a declared encoding whose bytes can't be told apart from ASCII text
// (UTF-7, ISO-2022): rewriting such a page would corrupt it.
bool DecodePageBytes(std::string_view bytes, TextFileContent& out, QString* reason);

// Readable name of an encoding, for messages ("UTF-8", "Shift_JIS (code page 932)").
QString EncodingName(TextEncoding encoding);

}  // namespace glyphveil
