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

// Reads a page span by span without holding the spans: each Next() gives the
// following span, consecutive and never empty; together they cover the page
// exactly, in order. Linear in the page and free of allocations.
//
// The rules are the browsers' as far as these contexts go: '<' starts a tag
// only before a letter ("</" before a letter for an end tag), a comment or
// declaration before '!' or '?' ("</" before anything but a letter or '>' too);
// any other '<' and every '>' outside a tag are text. Comments end at "-->"
// (or "--!>"; "<!-->" and "<!--->" are complete, empty comments), declarations
// at the first '>'. The contents of script and style run to "</script" /
// "</style" (any letter case) followed by a space, '/' or '>'; those of title
// and textarea likewise, read as RcData with their character references.
// Anything unterminated runs to the end of the page. Character references:
// see CharRefLength (html_char_ref.h).
//
// Not modelled (rare on hand-written pages): the obsolete raw-text elements
// xmp, plaintext, noembed and noframes, iframe contents (read as Text), the
// escape states inside script ("<!--" ... "<script"), and inline SVG/MathML,
// where title and style contents are markup.
class HtmlLexer {
public:
    explicit HtmlLexer(std::u16string_view page) : page_(page) {}

    // The next span; false when the page is done.
    bool Next(HtmlSpan& span);

private:
    struct Markup {
        std::size_t end = 0;
        HtmlContext context = HtmlContext::Text;
        HtmlContext contents = HtmlContext::Text;  // for a start tag of script, style, title, textarea
        std::u16string_view rawName;               // lower-case name of the element whose end tag closes them
    };
    bool ReadMarkup(std::size_t pos, Markup& markup) const;
    std::size_t FindRawEnd(std::size_t from, std::u16string_view name) const;
    std::size_t TextEnd(std::size_t from, std::size_t limit, bool tagsAllowed);

    std::u16string_view page_;
    std::size_t pos_ = 0;
    // Inside the contents of a script, style, title or textarea element.
    HtmlContext rawContext_ = HtmlContext::Text;
    std::size_t rawEnd_ = 0;
    // The markup that ended the last text span, so that it is read only once.
    std::size_t nextMarkupAt_ = static_cast<std::size_t>(-1);
    Markup nextMarkup_;
};

// Splits a page into consecutive spans that cover it exactly, in order.
// Linear in the page; never fails (malformed markup is read as a browser would
// as far as these contexts go; an unterminated tag or comment runs to the end).
std::vector<HtmlSpan> LexHtml(std::u16string_view page);

// The context of position pos, found by binary search in spans as returned by
// LexHtml. A position past the last span (or with no spans) is Text.
HtmlContext ContextAt(const std::vector<HtmlSpan>& spans, std::size_t pos);

}  // namespace glyphveil
