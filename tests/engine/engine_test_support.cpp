// SPDX-License-Identifier: MIT
#include "engine_test_support.h"

#include <cstdio>

#include "engine/code_forms.h"

namespace glyphveil::test {

// Each field of `setup` is applied in turn to an engine whose random source is seeded with `seed`.
// Options the setup does not name keep the engine's own defaults.
TessaronCore MakeEngine(const EngineSetup& setup, std::uint64_t seed) {
    TessaronCore engine(std::make_shared<RandomSource>(seed));
    engine.SetEncodeType(setup.encodeType);
    engine.SetUseHexCode(setup.useHexCode);
    engine.SetNotConvertHTMLTag(setup.notConvertHTMLTag);
    engine.SetConvertINQuotes(setup.convertINQuotes);
    engine.SetOnlyConvertHTMLTagElements(setup.onlyConvertHTMLTagElements);
    engine.SetConvertTwoByte(setup.convertTwoByte);
    engine.SetInsertBRTag(setup.insertBRTag);
    return engine;
}

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        // A high surrogate directly followed by a low one is joined into one code point. For
        // example, D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600. The low unit is
        // consumed here.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        // Only an unpaired surrogate can still fall in D800..DFFF at this point, so it is escaped
        // rather than encoded.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0xD800 && cp < 0xE000)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(cp));
            out += buffer;
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// Returns -1 for any unit that is not a hex digit. Callers test for a value >= 0.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Parses a reference at `at` ('&' there); returns its length and value, or 0.
std::size_t ParseReference(std::u16string_view s, std::size_t at, char16_t& value) {
    // Numeric form: only a lowercase 'x' marks hex. The ';' is required, and values above 0xFFFF
    // are refused. For example, "&#169;" reads 169 and returns 6.
    std::size_t i = at + 1;
    if (i < s.size() && s[i] == u'#') {
        ++i;
        const bool hex = i < s.size() && s[i] == u'x';
        if (hex) ++i;
        std::uint32_t number = 0;
        const std::size_t digitsStart = i;
        // At most six digits are read. That cap keeps `number` far below uint32 overflow even for
        // hex.
        while (i < s.size() && i - digitsStart < 6) {
            const int d = hex ? HexValue(s[i]) : (s[i] >= u'0' && s[i] <= u'9' ? s[i] - u'0' : -1);
            if (d < 0) break;
            number = number * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            ++i;
        }
        if (i == digitsStart || i >= s.size() || s[i] != u';' || number > 0xFFFF) return 0;
        value = static_cast<char16_t>(number);
        return i + 1 - at;
    }
    // Named form: the codes 0..255 are tried in order, and the first whose name is followed by ';'
    // wins. A name without ';' is not a reference.
    for (char16_t code = 0; code < 256; ++code) {
        const char* name = EntityName(code);
        if (name == nullptr) continue;
        std::size_t j = i;
        const char* p = name;
        while (*p && j < s.size() && s[j] == static_cast<char16_t>(*p)) ++j, ++p;
        if (*p == 0 && j < s.size() && s[j] == u';') {
            value = code;
            return j + 1 - at;
        }
    }
    return 0;
}

}  // namespace

// Decodes in a single left-to-right pass. A decoded character is never read again, so "&#38;amp;"
// becomes "&amp;", not "&". An '&' or '%' that does not start a valid code is copied as it stands.
std::u16string DecodeReferences(std::u16string_view coded, bool insertBRTag) {
    constexpr std::u16string_view kBreak = u"\r\n<br />";
    std::u16string out;
    for (std::size_t i = 0; i < coded.size();) {
        // The break check comes first so the "<br />" that follows each CR LF is dropped before
        // its '<' could be copied.
        if (insertBRTag && coded.substr(i, kBreak.size()) == kBreak) {
            out += u"\r\n";
            i += kBreak.size();
            continue;
        }
        char16_t value = 0;
        if (coded[i] == u'&') {
            if (const std::size_t length = ParseReference(coded, i, value)) {
                out += value;
                i += length;
                continue;
            }
        }
        // Two hex digits must follow the '%'. For example, "%40" gives 4*16 + 0 = 64, which is
        // '@'.
        if (coded[i] == u'%' && i + 2 < coded.size() && HexValue(coded[i + 1]) >= 0 &&
            HexValue(coded[i + 2]) >= 0) {
            out += static_cast<char16_t>(HexValue(coded[i + 1]) * 16 + HexValue(coded[i + 2]));
            i += 3;
            continue;
        }
        out += coded[i++];
    }
    return out;
}

// Chunks are concatenated in the order their document.write lines appeared.
std::u16string ParsedScript::Joined() const {
    std::u16string joined;
    for (const auto& chunk : chunks) joined += chunk;
    return joined;
}

namespace {

// `s` advances only on a full match; on a mismatch it is left unchanged.
bool Consume(std::u16string_view& s, std::u16string_view expected) {
    if (s.substr(0, expected.size()) != expected) return false;
    s.remove_prefix(expected.size());
    return true;
}

// Reads a double-quoted JavaScript string body up to its closing quote; only
// the escapes the engine writes are accepted.
std::optional<std::u16string> ReadStringBody(std::u16string_view& s, std::string& error) {
    // Scans up to the first unescaped '"'. On success `s` moves past that quote; on any failure
    // `error` is set, `s` is unchanged, and nothing is returned.
    std::u16string chunk;
    std::size_t i = 0;
    for (;; ++i) {
        if (i >= s.size()) {
            error = "unterminated string";
            return std::nullopt;
        }
        const char16_t c = s[i];
        if (c == u'"') break;
        if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') {
            error = "raw line terminator in a string";
            return std::nullopt;
        }
        // The test looks at the previous raw unit, so "<\/" passes (the unit after '<' is a
        // backslash), while a raw "</" is refused.
        if (c == u'/' && i > 0 && s[i - 1] == u'<') {
            error = "raw \"</\" in a string";
            return std::nullopt;
        }
        if (c == 0) {
            error = "raw NUL in a string";
            return std::nullopt;
        }
        if (c != u'\\') {
            chunk += c;
            continue;
        }
        if (++i >= s.size()) {
            error = "backslash at the end";
            return std::nullopt;
        }
        switch (s[i]) {
            case u'\\':
                chunk += u'\\';
                break;
            case u'"':
                chunk += u'"';
                break;
            case u'/':
                chunk += u'/';
                break;
            case u'r':
                chunk += u'\r';
                break;
            case u'n':
                chunk += u'\n';
                break;
            case u'x':
                // Only "\x00" and "\x3C" are accepted. The `i += 2` skips their two hex digits.
                if (s.substr(i + 1, 2) == u"00") {
                    chunk += char16_t{0};
                } else if (s.substr(i + 1, 2) == u"3C") {
                    chunk += u'<';
                } else {
                    error = "unexpected \\x escape";
                    return std::nullopt;
                }
                i += 2;
                break;
            case u'u':
                if (s.substr(i + 1, 4) == u"2028") {
                    chunk += u'\u2028';
                } else if (s.substr(i + 1, 4) == u"2029") {
                    chunk += u'\u2029';
                } else {
                    error = "unexpected \\u escape";
                    return std::nullopt;
                }
                i += 4;
                break;
            default:
                error = "unexpected escape";
                return std::nullopt;
        }
    }
    // `i` is at the closing quote, so `i + 1` drops it as well.
    s.remove_prefix(i + 1);
    return chunk;
}

}  // namespace

// Reads an optional script block, then an optional noscript part, each of which must match the
// exact frame text. At the first mismatch, `error` is set and the chunks read so far are kept.
// Input that does not start with "<script" must be empty or a noscript part.
ParsedScript ParseScriptResult(std::u16string_view s) {
    ParsedScript parsed;
    const bool hasBlock = s.substr(0, 7) == u"<script";
    if (hasBlock) {
        if (!Consume(s, u"<script type=\"text/javascript\">\r\n<!--")) {
            parsed.error = "bad block head";
            return parsed;
        }
        // Each line is CR LF, then `document.write("`, the string body, and `");`. The loop stops
        // at the first text that does not start another line.
        while (Consume(s, u"\r\ndocument.write(\"")) {
            auto chunk = ReadStringBody(s, parsed.error);
            if (!chunk) return parsed;
            if (!Consume(s, u");")) {
                parsed.error = "bad line end";
                return parsed;
            }
            parsed.chunks.push_back(std::move(*chunk));
        }
        if (parsed.chunks.empty()) {
            parsed.error = "block without lines";
            return parsed;
        }
        if (!Consume(s, u"\r\n//-->\r\n</script>")) {
            parsed.error = "bad block tail";
            return parsed;
        }
        // Only CR LF may stand between the block and what follows it.
        if (!s.empty() && !Consume(s, u"\r\n")) {
            parsed.error = "no line break before <noscript>";
            return parsed;
        }
    }
    // Nothing left means no noscript part: `noScript` stays empty and `error` stays empty.
    if (s.empty()) return parsed;
    // 13 is the length of "\r\n</noscript>" (2 + 11). The text between the head and that tail
    // becomes `noScript`.
    if (!Consume(s, u"<noscript>\r\n") || s.size() < 13 ||
        s.substr(s.size() - 13) != u"\r\n</noscript>") {
        parsed.error = "bad noscript part";
        return parsed;
    }
    parsed.noScript = std::u16string(s.substr(0, s.size() - 13));
    return parsed;
}

}  // namespace glyphveil::test
