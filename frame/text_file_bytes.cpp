// SPDX-License-Identifier: MIT
// The byte-level half of the text-file reader and writer: no file access here,
// so the fuzz target and the benchmarks can drive it on buffers.
#include <algorithm>

#include "frame/piece_encoder.h"
#include "frame/text_file.h"
#include "platform/core/text_codec.h"

namespace glyphveil {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

void DecodeUtf16(std::string_view bytes, TextFileContent& content) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    const int low = content.encoding == TextEncoding::Utf16BE ? 1 : 0;
    content.text.resize(units);
    for (std::size_t i = 0; i < units; ++i)
        content.text[i] = static_cast<char16_t>(p[2 * i + low] | (p[2 * i + 1 - low] << 8));
    if (bytes.size() % 2 != 0) content.oddTrailingByte = p[bytes.size() - 1];
}

void GatherLines(std::u16string& text) {
    const std::size_t size = text.size();
    // Empty lines at the start never reach the gathered text.
    std::size_t start = 0;
    while (start < size && text[start] == u'\r') {
        ++start;
        if (start < size && text[start] == u'\n') ++start;
    }
    // The break that ends the last line is not kept.
    std::size_t end = size;
    if (end - start >= 2 && text[end - 2] == u'\r' && text[end - 1] == u'\n')
        end -= 2;
    else if (end > start && text[end - 1] == u'\r')
        end -= 1;

    std::size_t loneCrs = 0;
    for (std::size_t i = start; i < end; ++i)
        if (text[i] == u'\r' && (i + 1 >= end || text[i + 1] != u'\n')) ++loneCrs;

    if (start > 0) std::copy(text.begin() + start, text.begin() + end, text.begin());
    const std::size_t length = end - start;
    text.resize(length + loneCrs);
    if (loneCrs == 0) return;

    // Each lone CR becomes CR LF: fill from the back so nothing is read after it
    // has been overwritten (the write position stays ahead of the read position
    // as long as a lone CR remains to its left).
    std::size_t read = length;
    std::size_t write = length + loneCrs;
    while (read < write) {
        const char16_t unit = text[--read];
        const bool lone = unit == u'\r' && (read + 1 >= length || text[read + 1] != u'\n');
        if (lone) text[--write] = u'\n';
        text[--write] = unit;
    }
}

TextFileContent DecodeTextFileBytes(std::string_view bytes) {
    TextFileContent content;
    const bool little = StartsWith(bytes, "\xFF\xFE");
    if (little || StartsWith(bytes, "\xFE\xFF")) {
        content.encoding = little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        DecodeUtf16(bytes, content);
        return content;
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        content.encoding = TextEncoding::Utf8WithMark;
        content.text = codec::DecodeUtf8(bytes.substr(3));
    } else if (codec::IsValidUtf8(bytes)) {
        content.encoding = TextEncoding::Utf8;
        content.text = codec::DecodeUtf8(bytes);
    } else {
        content.encoding = TextEncoding::Cp932;
        content.text = codec::DecodeCp932(bytes);
    }
    GatherLines(content.text);
    return content;
}

bool EncodeTextFile(std::u16string_view text, TextEncoding encoding, int oddTrailingByte,
                    const ByteSink& sink, std::size_t* badIndex, bool closingLineEnd) {
    PieceEncoder encoder(encoding, oddTrailingByte, sink, closingLineEnd);
    const bool ok = encoder.Put(text) && encoder.Finish();
    if (badIndex) *badIndex = encoder.BadIndex();
    return ok;
}

QString EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
        case TextEncoding::Utf8WithMark:
            return QStringLiteral("UTF-8");
        case TextEncoding::Utf16LE:
            return QStringLiteral("UTF-16");
        case TextEncoding::Utf16BE:
            return QStringLiteral("UTF-16 (big-endian)");
        case TextEncoding::AsciiBytes:
            return QStringLiteral("the page's own encoding (only ASCII is rewritten)");
        case TextEncoding::Cp932:
            return QStringLiteral("Shift_JIS (code page 932)");
    }
    return QString();
}

}  // namespace glyphveil
