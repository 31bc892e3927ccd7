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

void DecodeUtf16LE(std::string_view bytes, TextFileContent& content) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    content.text.resize(units);
    for (std::size_t i = 0; i < units; ++i)
        content.text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    if (bytes.size() % 2 != 0) content.oddTrailingByte = p[bytes.size() - 1];
}

}  // namespace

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
    if (StartsWith(bytes, "\xFF\xFE")) {
        content.encoding = TextEncoding::Utf16LE;
        DecodeUtf16LE(bytes, content);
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
                    const ByteSink& sink, std::size_t* badIndex) {
    PieceEncoder encoder(encoding, oddTrailingByte, sink);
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
        case TextEncoding::Cp932:
            return QStringLiteral("Shift_JIS (code page 932)");
    }
    return QString();
}

}  // namespace glyphveil
