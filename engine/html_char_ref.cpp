// SPDX-License-Identifier: MIT
#include "engine/html_char_ref.h"

#include <algorithm>
#include <array>

#include "engine/ascii.h"

namespace glyphveil {
namespace {

// One entry of the legacy table: the name without '&' and ';', and the character it decodes to.
struct LegacyEntity {
    std::u16string_view name;
    char16_t character;
};

// The names browsers decode even without the closing ';' (sorted by code unit
// for the binary search). Every other name needs its ';'.
constexpr std::array<LegacyEntity, 106> kLegacyEntities{{
    {u"AElig", 0xC6},  {u"AMP", 0x26},    {u"Aacute", 0xC1}, {u"Acirc", 0xC2},  {u"Agrave", 0xC0},
    {u"Aring", 0xC5},  {u"Atilde", 0xC3}, {u"Auml", 0xC4},   {u"COPY", 0xA9},   {u"Ccedil", 0xC7},
    {u"ETH", 0xD0},    {u"Eacute", 0xC9}, {u"Ecirc", 0xCA},  {u"Egrave", 0xC8}, {u"Euml", 0xCB},
    {u"GT", 0x3E},     {u"Iacute", 0xCD}, {u"Icirc", 0xCE},  {u"Igrave", 0xCC}, {u"Iuml", 0xCF},
    {u"LT", 0x3C},     {u"Ntilde", 0xD1}, {u"Oacute", 0xD3}, {u"Ocirc", 0xD4},  {u"Ograve", 0xD2},
    {u"Oslash", 0xD8}, {u"Otilde", 0xD5}, {u"Ouml", 0xD6},   {u"QUOT", 0x22},   {u"REG", 0xAE},
    {u"THORN", 0xDE},  {u"Uacute", 0xDA}, {u"Ucirc", 0xDB},  {u"Ugrave", 0xD9}, {u"Uuml", 0xDC},
    {u"Yacute", 0xDD}, {u"aacute", 0xE1}, {u"acirc", 0xE2},  {u"acute", 0xB4},  {u"aelig", 0xE6},
    {u"agrave", 0xE0}, {u"amp", 0x26},    {u"aring", 0xE5},  {u"atilde", 0xE3}, {u"auml", 0xE4},
    {u"brvbar", 0xA6}, {u"ccedil", 0xE7}, {u"cedil", 0xB8},  {u"cent", 0xA2},   {u"copy", 0xA9},
    {u"curren", 0xA4}, {u"deg", 0xB0},    {u"divide", 0xF7}, {u"eacute", 0xE9}, {u"ecirc", 0xEA},
    {u"egrave", 0xE8}, {u"eth", 0xF0},    {u"euml", 0xEB},   {u"frac12", 0xBD}, {u"frac14", 0xBC},
    {u"frac34", 0xBE}, {u"gt", 0x3E},     {u"iacute", 0xED}, {u"icirc", 0xEE},  {u"iexcl", 0xA1},
    {u"igrave", 0xEC}, {u"iquest", 0xBF}, {u"iuml", 0xEF},   {u"laquo", 0xAB},  {u"lt", 0x3C},
    {u"macr", 0xAF},   {u"micro", 0xB5},  {u"middot", 0xB7}, {u"nbsp", 0xA0},   {u"not", 0xAC},
    {u"ntilde", 0xF1}, {u"oacute", 0xF3}, {u"ocirc", 0xF4},  {u"ograve", 0xF2}, {u"ordf", 0xAA},
    {u"ordm", 0xBA},   {u"oslash", 0xF8}, {u"otilde", 0xF5}, {u"ouml", 0xF6},   {u"para", 0xB6},
    {u"plusmn", 0xB1}, {u"pound", 0xA3},  {u"quot", 0x22},   {u"raquo", 0xBB},  {u"reg", 0xAE},
    {u"sect", 0xA7},   {u"shy", 0xAD},    {u"sup1", 0xB9},   {u"sup2", 0xB2},   {u"sup3", 0xB3},
    {u"szlig", 0xDF},  {u"thorn", 0xFE},  {u"times", 0xD7},  {u"uacute", 0xFA}, {u"ucirc", 0xFB},
    {u"ugrave", 0xF9}, {u"uml", 0xA8},    {u"uuml", 0xFC},   {u"yacute", 0xFD}, {u"yen", 0xA5},
    {u"yuml", 0xFF},
}};
// Bounds of the names in kLegacyEntities: six units ("Aacute", "frac12") down to two ("GT", "lt").
// They limit the prefixes tried below.
constexpr std::size_t kLongestLegacyName = 6;
constexpr std::size_t kShortestLegacyName = 2;

// Returns the first position at or after pos whose unit fails accept, or page.size() when none
// does.
std::size_t SkipWhile(std::u16string_view page, std::size_t pos, bool (*accept)(char16_t)) {
    while (pos < page.size() && accept(page[pos])) ++pos;
    return pos;
}

// "&#169", "&#x40;": the digits up to the first other unit, then an optional ';'.
std::size_t NumericRefLength(std::u16string_view page, std::size_t amp) {
    // Skips the "&#" that CharRefLength has already seen.
    std::size_t pos = amp + 2;
    const bool hex = pos < page.size() && (page[pos] == u'x' || page[pos] == u'X');
    if (hex) ++pos;
    const std::size_t digitsEnd = SkipWhile(page, pos, hex ? IsAsciiHexDigit : IsAsciiDigit);
    if (digitsEnd == pos) return 0;  // "&#;" and "&#x" stay ordinary text
    // Example: "&#x40;" has digits "40" ending at the ';', so the length is 6; "&#169" at the end
    // of the page has no ';' and its length is 5.
    return (digitsEnd < page.size() && page[digitsEnd] == u';' ? digitsEnd + 1 : digitsEnd) - amp;
}

}  // namespace

char16_t LegacyEntityCharacter(std::u16string_view name) {
    // operator< on u16string_view compares code units, the same order the table is sorted in
    // (upper case before lower case), which lower_bound needs.
    const auto* it = std::lower_bound(
        kLegacyEntities.begin(), kLegacyEntities.end(), name,
        [](const LegacyEntity& entity, std::u16string_view key) { return entity.name < key; });
    // '\0' means not found; no entry of the table maps to '\0', so the answer cannot be confused
    // with a real character.
    return it != kLegacyEntities.end() && it->name == name ? it->character : u'\0';
}

std::size_t CharRefLength(std::u16string_view page, std::size_t pos, CharRefPlace place) {
    // At least one unit must follow the '&'; a lone '&' at the end of the page is not a reference.
    if (pos + 1 >= page.size() || page[pos] != u'&') return 0;
    if (page[pos + 1] == u'#') return NumericRefLength(page, pos);
    if (!IsAsciiLetter(page[pos + 1])) return 0;

    const std::size_t nameEnd =
        SkipWhile(page, pos + 1, [](char16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
    // With a ';' any run of letters and digits counts, known or not: "&foo;" gives 5.
    if (nameEnd < page.size() && page[nameEnd] == u';') return nameEnd + 1 - pos;

    // Without ';' only a legacy name counts, and the longest one that starts
    // the run of letters and digits wins ("&notin" reads as "&not" + "in").
    const std::size_t nameLength = std::min(nameEnd - pos - 1, kLongestLegacyName);
    // Tries the longest prefix first. Example "&notin": "notin", "noti" fail, "not" matches; the
    // 'i' after it is a letter, so text gives 4 ("&not") and an attribute gives 0.
    for (std::size_t length = nameLength; length >= kShortestLegacyName; --length) {
        if (LegacyEntityCharacter(page.substr(pos + 1, length)) == u'\0') continue;
        const std::size_t after = pos + 1 + length;
        const bool joinsWhatFollows =
            after < page.size() &&
            (page[after] == u'=' || IsAsciiLetter(page[after]) || IsAsciiDigit(page[after]));
        // In an attribute a legacy name that runs into '=', a letter or a digit stays plain text
        // (as in "?a=1&copy=2"), so no reference length is reported.
        return place == CharRefPlace::kAttribute && joinsWhatFollows ? 0 : length + 1;
    }
    // No legacy name starts the run and no ';' ends it: the '&' is an ordinary character.
    return 0;
}

}  // namespace glyphveil
