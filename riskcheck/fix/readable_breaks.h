// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace glyphveil {

// What BreakReadableAddresses did to a page.
struct ReadableBreaks {
    std::size_t broken = 0;  // at signs where a break now stands
    std::size_t kept =
        0;  // readable at signs where nothing may stand without a change a reader sees
};

// After a reveal-on-gesture fix, the addresses that a harvester reading the
// raw page, its character references or its percent codes (H1 to H3) still
// reads are the ones no reveal link could replace: in comments, in the
// contents of svg, noscript or template, in links that must work without a
// script, in titles and tooltips. Each gets a break in front of what reads
// as its at sign, chosen by where it stands so that a browser shows and does
// exactly what it did:
//   text where markup may stand     an empty comment "<!---->" (no text, no box)
//   a comment                       "&#9;" (a comment is never shown)
//   a link's or source's URL        "&#9;" (a URL parser drops tabs and line feeds)
//   title, alt, placeholder, aria-label attributes, the title element and
//   a meta author's or description's content
//                                   "&#8288;" (the word joiner: no width, no break)
//   a JSON script's string          the '@' as "\u0040" (JSON reads it as '@')
// Everywhere else (a form's value, a textarea, raw text, other attributes,
// a style rule's href selector, where the markup can't be told for sure) a
// break would change what the page does or shows, so the bytes stay.
// Addresses for which left returns true (the ones a user chose to leave as
// they are) get no break.
using AddressLeft = std::function<bool(std::u16string_view address)>;
std::u16string BreakReadableAddresses(std::u16string page, ReadableBreaks* breaks = nullptr,
                                      const AddressLeft& left = {});

}  // namespace glyphveil
