// SPDX-License-Identifier: MIT
#pragma once

namespace glyphveil {

// ASCII-only character tests and case mapping for UTF-16 units. HTML names,
// schemes and references are ASCII, and other letters (full-width ones,
// accented ones) must never match them, so none of this asks the locale.

constexpr bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr bool IsAsciiHexDigit(char16_t c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

constexpr char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

}  // namespace glyphveil
