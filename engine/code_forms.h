// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace glyphveil {

// One written form of a character ("&#64;", "&#x40;", "%40", "&amp;"). Every
// form fits in eight units, so a writer can copy the whole block in one move
// and then advance by `length`.
struct CodeForm {
    char16_t text[8];
    std::uint8_t length;
};

// The character rules never hand a unit of 0x8000 or above to the encoder
// (those always stay as they are), so the numeric tables stop there.
inline constexpr std::size_t kCodedUnits = 0x8000;

struct CodeFormTables {
    std::array<CodeForm, kCodedUnits> decimal;  // "&#" [0] digits ";"
    std::array<CodeForm, kCodedUnits> hex;      // "&#x" [0] HEX ";"
    std::array<CodeForm, 128> percent;          // "%" HEX HEX (ASCII only, see below)
    std::array<CodeForm, 256> named;            // HTML 4 names; length 0 = no name
};

// Built once, on first use.
const CodeFormTables& CodeForms();

// The entity name (without '&' and ';') of a code, or nullptr when it has none.
const char* EntityName(char16_t code);

// Browsers do not show U+0000 or U+0080..U+009F as the character a numeric
// reference names (the C1 range is read as Windows-1252 glyphs such as the euro
// sign), so no reference is ever written for them: they stay as they are. To
// keep one simple rule they also get no percent code, although "%80" would only
// be a URL byte.
constexpr bool HasFaithfulReference(char16_t code) {
    return code != 0 && (code < 0x80 || code > 0x9F);
}

// A percent code is written only where it means the same to a URL as the
// character itself: letters, digits, "-._~" and '@' (a mail address decodes
// "%40"). Coding a delimiter ("?", "&", "=", ":", "%", "+", ...) would change the
// link, and a unit above 127 has no one-byte code ("%3042" would read as "042"),
// so those get a numeric reference instead.
inline bool PercentKeepsMeaning(char16_t code) {
    if (code >= 128) return false;
    const char ch = static_cast<char>(code);
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '@';
}

}  // namespace glyphveil
