// SPDX-License-Identifier: MIT
#pragma once
// What a browser makes of the coded pieces a fix writes: character references
// and percent codes decoded, script blocks run.
#include <string>
#include <string_view>

namespace glyphveil::test {

// Decodes numeric references (decimal and hexadecimal) and the four named
// references the engine writes for ASCII text; with percent set, percent codes too.
inline std::u16string DecodeReferences(std::u16string_view s, bool percent = false) {
    auto hex = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        return -1;
    };
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == u'&') {
            const std::size_t semi = s.find(u';', i);
            if (semi != std::u16string_view::npos) {
                const std::u16string_view name = s.substr(i + 1, semi - i - 1);
                int code = -1;
                if (name.size() > 1 && name[0] == u'#') {
                    const bool isHex = name[1] == u'x' || name[1] == u'X';
                    code = 0;
                    for (char16_t c : name.substr(isHex ? 2 : 1)) {
                        const int d = hex(c);
                        if (d < 0 || (!isHex && d > 9)) {
                            code = -1;
                            break;
                        }
                        code = code * (isHex ? 16 : 10) + d;
                    }
                } else if (name == u"amp") {
                    code = '&';
                } else if (name == u"lt") {
                    code = '<';
                } else if (name == u"gt") {
                    code = '>';
                } else if (name == u"quot") {
                    code = '"';
                }
                if (code >= 0) {
                    out += static_cast<char16_t>(code);
                    i = semi + 1;
                    continue;
                }
            }
        }
        if (percent && s[i] == u'%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 &&
            hex(s[i + 2]) >= 0) {
            out += static_cast<char16_t>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 3;
            continue;
        }
        out += s[i++];
    }
    return out;
}

// What the document.write lines of a script block write, joined (the
// string escapes the engine uses undone).
inline std::u16string ScriptOutput(std::u16string_view block) {
    constexpr std::u16string_view kOpen = u"document.write(\"";
    std::u16string out;
    for (std::size_t at = block.find(kOpen); at != std::u16string_view::npos;
         at = block.find(kOpen, at)) {
        const std::size_t begin = at + kOpen.size();
        const std::size_t end = block.find(u"\");", begin);
        if (end == std::u16string_view::npos) break;
        for (std::size_t i = begin; i < end; ++i) {
            if (block[i] == u'\\' && i + 1 < end) ++i;
            out += block[i];
        }
        at = end;
    }
    return out;
}

inline std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace glyphveil::test
