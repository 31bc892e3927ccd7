// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/random_source.h"
#include "engine/reveal_link.h"

namespace glyphveil {

// Where an at sign of a page stands, as the risk fix tells it apart: shown
// text and attribute values decode character references, scripts and style
// sheets don't, and a script block only works where HTML elements may stand.
enum AtSignContext : std::uint8_t {
    kShownText = 0,  // text: a script block is fine there
    kScriptCode = 1,
    kStyleSheet = 2,
    kReferencesOnly =
        3,           // title/textarea, comments, SVG/MathML text: references, never a script block
    kInTag = 4,      // inside a start or end tag
    kLeftAlone = 5,  // text used as written, the page's own data, or a context not known for sure
};

struct AddressFixSettings {
    int useHexCode = 1;
    int plainEncodeType = 2;
    std::shared_ptr<RandomSource> random;  // null: clock-seeded
    bool percentCodes = true;              // off: references only in link values
    bool numericReferencesOnly = false;    // a page read as XML
    std::u16string lineEnd = u"\r\n";      // the page's own, for script blocks
    // Reveal on gesture: an address in shown text becomes a link of this
    // page's (its script is the caller's to write before the first one).
    const RevealPage* reveal = nullptr;
};

// True for an item the address fix can take: made of address characters
// around exactly one at sign.
bool IsSingleAddress(std::u16string_view item);

// The risk fix for items that are all single addresses (IsSingleAddress): the
// occurrences the link, attribute and plain passes of each item in list order
// find, replaced by the forms of the context they stand in. atSignClasses
// holds the context of each '@' of text, in order; one left alone is kept as
// it is. No pass finds units an earlier pass wrote (an occurrence can only
// stand around one of the page's own at signs).
//
// Each at sign takes the earliest pass whose pattern stands around it, unless
// a neighbouring at sign's occurrence took some of those units first: the
// passes themselves are never built. Nothing is converted ahead either: an
// address's forms are made when an occurrence is written, from a seed drawn
// for the address from the random source, so every occurrence of one address
// in one kind of context gets the same references while memory holds a few
// dozen bytes per distinct address and a few per at sign beyond the text. A
// few recent forms are kept, so an address named a million times is converted
// once. Returns false as soon as put does.
bool FixAddressesInPieces(std::u16string_view text, std::span<const std::u16string_view> items,
                          std::span<const std::uint8_t> atSignClasses,
                          const AddressFixSettings& settings,
                          const std::function<bool(std::u16string_view)>& put);

// What an occurrence becomes: the address's place among the distinct items
// (list order), the address, the pass (0 link, 1 attribute, 2 plain) and the
// context of its at sign. The view must stay valid until the next call.
using AddressFormSource = std::function<std::u16string_view(
    std::uint32_t id, std::u16string_view address, int pass, std::uint8_t context)>;

// FixAddressesInPieces with the replacements given by forms.
bool ReplaceAddressesInPieces(std::u16string_view text, std::span<const std::u16string_view> items,
                              std::span<const std::uint8_t> atSignClasses,
                              const AddressFormSource& forms,
                              const std::function<bool(std::u16string_view)>& put);

// The item with every '@' written as escape: a script reads "\u0040" and a
// style sheet reads "\40 " (the space ends the escape) as an at sign, while
// a character reference would be shown literally there.
inline constexpr std::u16string_view kScriptAtSign = u"\\u0040";
inline constexpr std::u16string_view kStyleAtSign = u"\\40 ";
std::u16string WithEscapedAtSign(std::u16string_view item, std::u16string_view escape);

}  // namespace glyphveil
