// SPDX-License-Identifier: MIT
#include "engine/script_output.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace glyphveil {
namespace {

// What a unit becomes inside the string: `kept` (written as it is), or
// `text`, which may be empty (the unit is dropped). `previous` is the unit
// before it in the same chunk, `next` the unit after it in the whole text.
struct StringForm {
    bool kept;
    std::u16string_view text;
};

StringForm FormInString(char16_t unit, char16_t previous, char16_t next) {
    switch (unit) {
        case u'\\':
            return {false, u"\\\\"};
        case u'"':
            return {false, u"\\\""};
        // Every line break is written as "\n". Chromium's parser joins CR LF
        // badly across document.write calls (it drops an LF that starts a
        // chunk after an earlier CR LF), so a CR never reaches it: the CR of a
        // pair adds nothing (also when the pair is cut between two lines), and
        // a lone CR, which HTML reads as a line feed anyway, becomes "\n".
        case u'\r':
            return {false, next == u'\n' ? u"" : u"\\n"};
        case u'\n':
            return {false, u"\\n"};
        case u'\u2028':
            return {false, u"\\u2028"};
        case u'\u2029':
            return {false, u"\\u2029"};
        // The HTML tokenizer would turn a raw NUL inside a script into U+FFFD.
        case u'\0':
            return {false, u"\\x00"};
        // "</" could close the script element ("</script>"); "<\/" writes the same.
        case u'/':
            return previous == u'<' ? StringForm{false, u"\\/"} : StringForm{true, {}};
        // The block opens with "<!--", so the tokenizer reads it in its escaped
        // script states: there a "<script" would hide the block's own
        // "</script>", and "<!--" would nest. Written as "\x3C" the '<' is
        // never seen by the tokenizer; the string still writes it.
        case u'<':
            return next == u'!' || next == u's' || next == u'S' ? StringForm{false, u"\\x3C"}
                                                                : StringForm{true, {}};
        default:
            return {true, {}};
    }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// 1 + floor(u * m): a chunk length from 1 to m (1 when m is 0).
std::uint64_t DrawChunkLength(RandomSource& random, std::uint64_t m) {
    if (m <= std::numeric_limits<std::uint32_t>::max())
        return 1 + random.Draw(static_cast<std::uint32_t>(m));
    const auto k = static_cast<std::uint64_t>(random.NextUniform() * static_cast<double>(m));
    return 1 + (k < m ? k : m - 1);
}

}  // namespace

std::uint64_t HalfToEven(std::uint64_t length) {
    const std::uint64_t half = length / 2;
    // Only an odd length leaves a half over; it goes to the even neighbour.
    return (length % 2 == 1 && half % 2 == 1) ? half + 1 : half;
}

void AppendScriptStringText(std::u16string& out, std::u16string_view chunk, char16_t next) {
    std::size_t runStart = 0;
    char16_t previous = 0;
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        const char16_t following = i + 1 < chunk.size() ? chunk[i + 1] : next;
        const StringForm form = FormInString(chunk[i], previous, following);
        previous = chunk[i];
        if (form.kept) continue;
        out.append(chunk.substr(runStart, i - runStart));
        out.append(form.text);
        runStart = i + 1;
    }
    out.append(chunk.substr(runStart));
}

std::vector<ScriptCut> AtSignCuts(std::u16string_view converted) {
    std::vector<ScriptCut> cuts;
    const std::size_t size = converted.size();
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    auto hexValue = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = converted[i];
        if (c == u'@') {
            cuts.push_back({i, i + 1});
        } else if (c == u'%' && i + 2 < size && converted[i + 1] == u'4' &&
                   converted[i + 2] == u'0') {
            cuts.push_back({i, i + 3});
            i += 2;
        } else if (c == u'&' && converted.substr(i, 8) == u"&commat;") {
            cuts.push_back({i, i + 8});
            i += 7;
        } else if (c == u'&' && i + 1 < size && converted[i + 1] == u'#') {
            std::size_t j = i + 2;
            const bool hex = j < size && (converted[j] == u'x' || converted[j] == u'X');
            if (hex) ++j;
            const std::size_t digits = j;
            unsigned long value = 0;
            for (; j < size && (hex ? hexValue(converted[j]) >= 0 : isDigit(converted[j])); ++j)
                value = std::min(value * (hex ? 16 : 10) +
                                     static_cast<unsigned long>(hex ? hexValue(converted[j])
                                                                    : converted[j] - u'0'),
                                 0x110000ul);
            if (j == digits) continue;
            if (j < size && converted[j] == u';') ++j;
            if (value == u'@') cuts.push_back({i, j});
            i = j - 1;
        }
    }
    return cuts;
}

std::u16string BuildScriptBlock(std::u16string_view converted, RandomSource& random) {
    return BuildScriptBlock(converted, random, AtSignCuts(converted));
}

std::u16string BuildScriptBlock(std::u16string_view converted, RandomSource& random,
                                std::span<const ScriptCut> cuts) {
    constexpr std::u16string_view kHead = u"<script type=\"text/javascript\">\r\n<!--";
    constexpr std::u16string_view kLineStart = u"\r\ndocument.write(\"";
    constexpr std::u16string_view kLineEnd = u"\");";
    constexpr std::u16string_view kTail = u"\r\n//-->\r\n</script>";

    std::u16string block;
    block.reserve(kHead.size() + converted.size() + converted.size() / 8 + 64 + kTail.size());
    block.append(kHead);

    // Chunks are cut over the converted text itself and escaped afterwards, so
    // an escape is never split across two lines. A "</" cut in two needs no
    // escape: the '<' ends one string.
    const std::uint64_t m = HalfToEven(converted.size());
    std::size_t position = 0;
    std::size_t cut = 0;
    do {
        const std::uint64_t k = DrawChunkLength(random, m);
        const std::size_t left = converted.size() - position;
        std::size_t length = k >= left ? left : static_cast<std::size_t>(k);
        // A line that starts inside a cut has cut it already.
        while (cut < cuts.size() && cuts[cut].begin <= position) ++cut;
        if (cut < cuts.size() && position + length > cuts[cut].end) {
            const ScriptCut& c = cuts[cut];
            length =
                c.begin - position + random.Draw(static_cast<std::uint32_t>(c.end - c.begin + 1));
        }
        // A surrogate pair stays on one line: a half alone can't be written
        // to the page as UTF-8 and would show as U+FFFD.
        if (length < left && IsHighSurrogate(converted[position + length - 1]) &&
            IsLowSurrogate(converted[position + length]))
            ++length;
        const std::size_t end = position + length;
        block.append(kLineStart);
        AppendScriptStringText(block, converted.substr(position, length),
                               end < converted.size() ? converted[end] : u'\0');
        block.append(kLineEnd);
        position += length;
    } while (position < converted.size());

    block.append(kTail);
    return block;
}

void AppendNoScriptElement(std::u16string& out, std::u16string_view convertedFallback) {
    if (!out.empty()) out.append(u"\r\n");
    out.append(u"<noscript>\r\n");
    out.append(convertedFallback);
    out.append(u"\r\n</noscript>");
}

}  // namespace glyphveil
