// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string_view>

namespace glyphveil {

// Where a reference stands: browsers read a few forms differently in an
// attribute value than in text.
enum class CharRefPlace {
    kText,
    // In an attribute value a legacy name without ';' followed by '=' or a
    // letter or digit is not a reference ("?a=1&copy=2" keeps "&copy").
    kAttribute,
};

// How many units of page, from the '&' at pos, a browser reads as one
// character reference; 0 when that '&' is an ordinary character.
// Recognised forms:
//   "&#" digits and "&#x" hex digits, with or without the closing ';'
//   (browsers decode both);
//   "&" letter, then letters or digits, then ';' - every such name, known or
//   not, because an unknown one is shown as written and leaving it untouched
//   keeps that;
//   "&" followed by one of the legacy names that browsers also accept without
//   ';' ("&copy", "&nbsp", "&amp", the Latin-1 names...), longest name first,
//   as browsers read "&copy2024" as "(c)2024" in text.
std::size_t CharRefLength(std::u16string_view page, std::size_t pos,
                          CharRefPlace place = CharRefPlace::kText);

// The character a legacy name (one of those accepted without ';', given
// without '&' and ';') stands for, or 0 when it is not one of them.
char16_t LegacyEntityCharacter(std::u16string_view name);

}  // namespace glyphveil
