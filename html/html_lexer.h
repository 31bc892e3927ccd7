// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glyphveil {

// What a browser makes of a stretch of a page.
enum class HtmlContext : std::uint8_t {
    Text,         // shown text; character references are decoded
    CharRef,      // a character reference standing in Text, RcData or ForeignText ("&amp;",
                  // "&#64;"); inside a tag the whole tag is one Tag span
    Tag,          // a start or end tag from '<' to its '>' ('>' inside quotes does not end it)
    Comment,      // <!-- ... -->, also <!...> and <?...> declarations
    Script,       // contents of a JavaScript script element (code; no references decoded)
    Style,        // contents of a style element (CSS)
    RcData,       // contents of title and textarea: shown, references decoded, no tags
    RawText,      // contents of xmp, iframe, noembed, noframes and plaintext: used as
                  // written, no references decoded (a reference would show as written)
    PageCode,     // contents of a script element of another type ("text/template",
                  // JSON): the page's own code reads them, as text or as markup
    ForeignText,  // text inside inline SVG or MathML: references decoded, but a
                  // script block there writes nothing a reader sees
    CData,        // a CDATA section inside SVG or MathML, "<![CDATA[" to "]]>": text as written
    Uncertain,    // where the markup is too tangled to tell the context for sure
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
// The rules are the HTML tokenizer's as far as these contexts go: '<' starts
// a tag only before a letter ("</" before a letter for an end tag), a comment
// or declaration before '!' or '?' ("</" before anything but a letter or '>'
// too); any other '<' and every '>' outside a tag are text. Comments end at
// "-->" (or "--!>"; "<!-->" and "<!--->" are complete, empty comments),
// declarations at the first '>'. The contents of style, xmp, iframe, noembed,
// noframes, title and textarea run to their end tag (any letter case,
// followed by a space, '/' or '>'); those of script too, but past "<!--" the
// script's escape states apply (a "<script>" there hides the next
// "</script>"); plaintext contents run to the end of the page. Anything
// unterminated runs to the end of the page. Character references: see
// CharRefLength (html_char_ref.h).
//
// Inside <svg> and <math> (foreign content) no element has raw contents and
// "<![CDATA[" opens a CDATA section, except inside the elements where HTML
// rules come back (SVG foreignObject, desc and title; MathML mi, mo, mn, ms,
// mtext, and annotation-xml for HTML). To know where it stands the lexer keeps
// the elements open inside the outermost svg or math element, as the tree
// builder does (an HTML start tag such as <p> or <div> ends foreign content);
// where that stops being certain (an end tag that matches nothing open, very
// deep nesting) the rest of the page is Uncertain.
//
// Not modelled: noscript contents are read as markup (what a browser without
// scripts shows; with scripts they are not shown at all).
class HtmlLexer {
public:
    explicit HtmlLexer(std::u16string_view page) : page_(page) {}

    // The next span; false when the page is done.
    bool Next(HtmlSpan& span);

    // For the last span given when it is a CharRef: the context of the text
    // it stands in (Text, RcData or ForeignText).
    HtmlContext CharRefContext() const { return charRefIn_; }

    // After the last span: false while an svg or math element is open (or
    // the rest of the page is uncertain), where HTML's own rules for
    // elements and scripts may not hold.
    bool InPlainHtml() const { return depth_ == 0 && !uncertain_; }

private:
    struct Markup {
        std::size_t end = 0;
        HtmlContext context = HtmlContext::Text;
        bool endTag = false;
        bool selfClosing = false;
        std::u16string_view name;  // tag name as written (tags only)
        HtmlContext contents =
            HtmlContext::Text;        // for a start tag of an element with raw contents
        std::u16string_view rawName;  // lower-case name of the element whose end tag closes them
        bool htmlAnnotation = false;  // annotation-xml whose encoding is HTML
        bool fontBreaksOut = false;   // font with color, face or size
    };
    // One element open inside foreign content.
    struct Open {
        std::u16string_view name;
        std::uint8_t space;  // kHtml, kSvg, kMath
        bool htmlPoint;      // HTML rules apply to its start tags and text
        bool mathTextPoint;  // MathML text integration point
        bool annotationXml;
    };
    static constexpr std::size_t kMaxOpen = 128;

    bool ReadMarkup(std::size_t pos, Markup& markup) const;
    void ReadRawContents(std::size_t tagBegin, Markup& markup) const;
    bool HtmlRulesForStartTag(std::u16string_view name) const;
    bool InForeignElement() const;
    void Enter(const Markup& markup);
    void StartTag(const Markup& markup);
    void EndTag(const Markup& markup);
    void Push(const Markup& markup, std::uint8_t space);
    void PopToIntegrationPoint();
    std::size_t FindRawEnd(std::size_t from, std::u16string_view name) const;
    std::size_t FindScriptEnd(std::size_t from) const;
    std::size_t TextEnd(std::size_t from, std::size_t limit, bool tagsAllowed);

    std::u16string_view page_;
    std::size_t pos_ = 0;
    // Inside the contents of an element with raw contents.
    HtmlContext rawContext_ = HtmlContext::Text;
    std::size_t rawEnd_ = 0;
    // The markup that ended the last text span, so that it is read only once.
    std::size_t nextMarkupAt_ = static_cast<std::size_t>(-1);
    Markup nextMarkup_;
    // The elements open inside the outermost svg or math element; empty in HTML.
    Open open_[kMaxOpen];
    std::size_t depth_ = 0;
    bool uncertain_ = false;
    HtmlContext charRefIn_ = HtmlContext::Text;
};

// Splits a page into consecutive spans that cover it exactly, in order.
// Linear in the page; never fails (malformed markup is read as a browser would
// as far as these contexts go; an unterminated tag or comment runs to the end).
std::vector<HtmlSpan> LexHtml(std::u16string_view page);

// The context of position pos, found by binary search in spans as returned by
// LexHtml. A position past the last span (or with no spans) is Text.
HtmlContext ContextAt(const std::vector<HtmlSpan>& spans, std::size_t pos);

// Whether a script element's type value is one a browser runs as JavaScript
// (any letter case; spaces around it don't count; an empty value does).
bool IsJavaScriptType(std::u16string_view type);

}  // namespace glyphveil
