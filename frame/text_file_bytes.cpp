// SPDX-License-Identifier: MIT
// The byte-level half of the text-file reader and writer: no file access here,
// so the fuzz target and the benchmarks can drive it on buffers.
#include <algorithm>

#include "frame/text_file.h"
#include "platform/core/text_codec.h"

namespace glyphveil {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
// Units encoded per call to the sink: large enough to keep calls rare, small
// enough that the byte buffer stays a few hundred kilobytes.
constexpr std::size_t kEncodeChunk = 1 << 16;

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

void EncodeUtf16LE(std::u16string_view text, std::string& out) {
    const std::size_t base = out.size();
    out.resize(base + 2 * text.size());
    char* p = out.data() + base;
    for (char16_t unit : text) {
        *p++ = static_cast<char>(unit & 0xFF);
        *p++ = static_cast<char>(unit >> 8);
    }
}

bool EncodeUnits(std::u16string_view text, TextEncoding encoding, std::string& out,
                 std::size_t* badIndex) {
    switch (encoding) {
        case TextEncoding::Utf8:
        case TextEncoding::Utf8WithMark:
            return codec::EncodeUtf8(text, out, badIndex);
        case TextEncoding::Cp932:
            return codec::EncodeCp932(text, out, badIndex);
        case TextEncoding::Utf16LE:
            EncodeUtf16LE(text, out);
            return true;
    }
    return false;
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
    if (badIndex) *badIndex = std::u16string_view::npos;
    std::string buffer;
    buffer.reserve(kEncodeChunk * 3 + 16);
    auto flush = [&] {
        const bool ok = buffer.empty() || sink(buffer);
        buffer.clear();
        return ok;
    };

    if (encoding == TextEncoding::Utf8WithMark) buffer.append("\xEF\xBB\xBF");
    if (encoding == TextEncoding::Utf16LE && (text.empty() || text.front() != kByteOrderMark))
        buffer.append("\xFF\xFE");

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = std::min(text.size(), pos + kEncodeChunk);
        // Keep a surrogate pair in one piece.
        if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) ++end;
        std::size_t bad = 0;
        if (!EncodeUnits(text.substr(pos, end - pos), encoding, buffer, &bad)) {
            if (badIndex) *badIndex = pos + bad;
            return false;
        }
        if (!flush()) return false;
        pos = end;
    }

    EncodeUnits(u"\r\n", encoding, buffer, nullptr);
    if (oddTrailingByte >= 0 && oddTrailingByte <= 0xFF)
        buffer.push_back(static_cast<char>(oddTrailingByte));
    return flush();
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
