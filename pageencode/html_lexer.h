// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glyphveil {

// What a browser makes of a stretch of a page.
enum class HtmlContext : std::uint8_t {
    Text,       // shown text; character references are decoded
    CharRef,    // a character reference standing in Text or RcData ("&amp;", "&#64;");
                // inside a tag the whole tag is one Tag span
    Tag,        // a start or end tag from '<' to its '>' ('>' inside quotes does not end it)
    Comment,    // <!-- ... -->, also <!...> and <?...> declarations
    Script,     // contents of a script element (code; no references decoded)
    Style,      // contents of a style element (CSS)
    RcData,     // contents of title and textarea: shown, references decoded, no tags
};

struct HtmlSpan {
    std::size_t begin;
    std::size_t end;  // one past the last unit
    HtmlContext context;
};

// Splits a page into consecutive spans that cover it exactly, in order.
// Linear in the page; never fails (malformed markup is read as a browser would
// as far as these contexts go; an unterminated tag or comment runs to the end).
std::vector<HtmlSpan> LexHtml(std::u16string_view page);

// The span holding position pos (spans as returned by LexHtml).
HtmlContext ContextAt(const std::vector<HtmlSpan>& spans, std::size_t pos);

}  // namespace glyphveil
