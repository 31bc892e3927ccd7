// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to both decoders and to the whole text-file reader and
// checks that nothing is lost on the way back: what a file reads as can always
// be written in that file's encoding, and reads back as the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/text_file.h"
#include "platform/core/text_codec.h"

namespace {

using namespace glyphveil;

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

bool IsEscape(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }
bool IsLeadByteEscape(char16_t unit) {
    return (unit >= 0xDC81 && unit <= 0xDC9F) || (unit >= 0xDCE0 && unit <= 0xDCFC);
}

// A stray lead byte just before a character that has two byte forms: writing the
// character in its usual form may pair it with the stray byte on the next read.
bool HasStrayLeadBeforePair(std::u16string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (IsLeadByteEscape(text[i]) && codec::Cp932Length(text[i + 1]) == 2) return true;
    return false;
}

// The reader's line rule spelled out line by line, to hold GatherLines against.
std::u16string GatherByTheRule(std::u16string_view s) {
    std::u16string text;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = s.find(u'\r', i);
        if (j == std::u16string_view::npos) j = s.size();
        const std::u16string_view line = s.substr(i, j - i);
        if (text.empty()) {
            text = line;
        } else {
            text += u"\r\n";
            text += line;
        }
        if (j < s.size() && ++j < s.size() && s[j] == u'\n') ++j;
        i = j;
    }
    return text;
}

std::string Encoded(const TextFileContent& content) {
    std::string out;
    std::size_t bad = 0;
    FUZZ_CHECK(EncodeTextFile(
        content.text, content.encoding, content.oddTrailingByte,
        [&](std::string_view chunk) {
            out.append(chunk);
            return true;
        },
        &bad, content.closingLineEnd));
    return out;
}

void CheckCodecs(std::string_view bytes) {
    // UTF-8: every byte comes back exactly, escapes included.
    const std::u16string utf8 = codec::DecodeUtf8(bytes);
    std::string back;
    FUZZ_CHECK(codec::EncodeUtf8(utf8, back));
    FUZZ_CHECK(back == bytes);
    bool escaped = false;  // a lone low surrogate, not the second half of a pair
    for (std::size_t i = 0; i < utf8.size(); ++i)
        escaped |= IsEscape(utf8[i]) && (i == 0 || utf8[i - 1] < 0xD800 || utf8[i - 1] > 0xDBFF);
    FUZZ_CHECK(codec::IsValidUtf8(bytes) == !escaped);

    // Code page 932: as many bytes come back, and they read as the same text.
    const std::u16string cp932 = codec::DecodeCp932(bytes);
    back.clear();
    FUZZ_CHECK(codec::EncodeCp932(cp932, back));
    FUZZ_CHECK(back.size() == bytes.size());
    if (back != bytes && !HasStrayLeadBeforePair(cp932))
        FUZZ_CHECK(codec::DecodeCp932(back) == cp932);
}

void CheckReader(std::string_view bytes) {
    const TextFileContent content = DecodeTextFileBytes(bytes);
    const std::string written = Encoded(content);

    if (content.encoding == TextEncoding::Utf16LE || content.encoding == TextEncoding::Utf16BE) {
        // No line handling: the same bytes with the writer's CR LF before the odd byte.
        std::string expected(bytes.substr(0, bytes.size() & ~std::size_t{1}));
        expected += content.encoding == TextEncoding::Utf16LE ? std::string("\r\0\n\0", 4)
                                                              : std::string("\0\r\0\n", 4);
        if (bytes.size() % 2) expected += bytes.back();
        FUZZ_CHECK(written == expected);
        return;
    }

    const bool marked = content.encoding == TextEncoding::Utf8WithMark;
    const std::string_view body = marked ? bytes.substr(3) : bytes;
    const std::u16string raw = content.encoding == TextEncoding::Cp932 ? codec::DecodeCp932(body)
                                                                       : codec::DecodeUtf8(body);
    if (raw.size() <= 4096) FUZZ_CHECK(content.text == GatherByTheRule(raw));

    if (content.encoding == TextEncoding::Cp932) {
        FUZZ_CHECK(!codec::IsValidUtf8(bytes));
        if (!HasStrayLeadBeforePair(content.text))
            FUZZ_CHECK(codec::DecodeCp932(written) == content.text + u"\r\n");
    } else {
        // UTF-8 text written back reads as the same text in the same encoding. The
        // one exception: a U+FEFF behind blank lines at the start of an unmarked
        // file comes first in the text, is written where a mark goes, and so is
        // read back as a mark (with the line handling applied behind it).
        const TextFileContent again = DecodeTextFileBytes(written);
        if (!marked && !content.text.empty() && content.text.front() == u'\uFEFF') {
            std::u16string behindMark = content.text.substr(1) + u"\r\n";
            GatherLines(behindMark);
            FUZZ_CHECK(again.encoding == TextEncoding::Utf8WithMark);
            FUZZ_CHECK(again.text == behindMark);
        } else {
            FUZZ_CHECK(again.encoding == content.encoding);
            FUZZ_CHECK(again.text == content.text);
        }
    }
    // Where the line handling only took the final CR LF, which the writer puts
    // back, the written bytes are the file's bytes (UTF-8 always; code page 932
    // when every character was in its usual form).
    if (raw == content.text + u"\r\n") {
        std::string expected;
        FUZZ_CHECK(content.encoding == TextEncoding::Cp932 ? codec::EncodeCp932(raw, expected)
                                                           : codec::EncodeUtf8(raw, expected));
        if (content.encoding != TextEncoding::Cp932) FUZZ_CHECK(expected == body);
        FUZZ_CHECK(written == (marked ? "\xEF\xBB\xBF" + expected : expected));
    }
}

}  // namespace

// A page read for rewriting and written back unchanged gives back its bytes,
// whatever they are: the batch routines change nothing they don't mean to.
void CheckPageReader(std::string_view bytes) {
    TextFileContent page;
    if (!DecodePageBytes(bytes, page, nullptr)) return;
    FUZZ_CHECK(!page.closingLineEnd);
    const std::string written = Encoded(page);
    if (page.encoding == TextEncoding::Cp932) {
        // Characters with two code page 932 forms are written in the usual one.
        std::string usual;
        codec::EncodeCp932(codec::DecodeCp932(bytes), usual);
        if (usual != bytes) return;
    }
    FUZZ_CHECK(written == bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes =
        size == 0 ? std::string_view()
                  : std::string_view(reinterpret_cast<const char*>(data), size);
    CheckCodecs(bytes);
    CheckReader(bytes);
    CheckPageReader(bytes);
    return 0;
}
