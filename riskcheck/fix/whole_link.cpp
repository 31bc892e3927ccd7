// SPDX-License-Identifier: MIT
#include "riskcheck/fix/whole_link.h"

#include <algorithm>
#include <array>
#include <optional>

#include "html/html_lexer.h"
#include "html/html_tag.h"
#include "html/page_policy.h"
#include "riskcheck/detect/search_ma.h"
#include "riskcheck/harvest/harvest_check.h"

namespace glyphveil {
namespace {

// Elements a link's content may hold when document.write writes it: inline
// elements that hold nothing of their own (no script, no form, no frame, no
// link) and that the tree builder places where they are written.
constexpr std::array<std::u16string_view, 31> kInlineElements = {
    u"abbr", u"b",    u"bdi",  u"bdo", u"big",  u"br",    u"cite", u"code",
    u"data", u"del",  u"dfn",  u"em",  u"font", u"i",     u"img",  u"ins",
    u"kbd",  u"mark", u"q",    u"s",   u"samp", u"small", u"span", u"strong",
    u"sub",  u"sup",  u"time", u"tt",  u"u",    u"var",   u"wbr",
};

bool IsInlineElement(std::u16string_view name) {
    return std::any_of(
        kInlineElements.begin(), kInlineElements.end(),
        [&](std::u16string_view known) { return EqualsIgnoringAsciiCase(name, known); });
}

// A "mailto:" link value that holds an address to hide: as its recipient,
// one of several, a copy's recipient in its query, or partly coded already.
// The value is read as the browser reads it: "&#109;ailto:" and
// "mailto&#58;" are mail links too.
bool HoldsFixedAddress(std::u16string_view value, const AddressTest& isFixed) {
    const std::u16string decoded = DecodeLinkReferences(value);
    std::u16string_view link = decoded;
    while (!link.empty() && (IsHtmlSpace(link.front()) || link.front() < 0x20))
        link.remove_prefix(1);
    if (link.size() < 7 || !EqualsIgnoringAsciiCase(link.substr(0, 7), u"mailto:")) return false;
    // The fix names addresses as they stand in the page: "&#115;ales@..."
    // was listed as "ales@...". A value coded already ("sales%40...") holds
    // its address as the mail program reads it.
    const std::u16string percentDecoded = DecodePercentCodes(link);
    for (const std::u16string_view reading : {link, value, std::u16string_view(percentDecoded)}) {
        const std::vector<std::u16string_view> found = FindMailAddresses(reading);
        if (std::any_of(found.begin(), found.end(), isFixed)) return true;
    }
    return false;
}

}  // namespace

std::vector<WholeLink> FindWholeLinks(std::u16string_view page, const AddressTest& isFixed) {
    std::vector<WholeLink> links;
    HtmlLexer lexer(page);
    HtmlSpan span;
    std::optional<WholeLink> candidate;  // the open link, while it may still be written whole
    InertElements inert;                 // where a script block would not run

    std::optional<std::u16string_view> href;
    WholeLink found{};
    // Browsers take the first href of a tag and ignore the later ones.
    const HtmlAttributeVisitor firstHref = [&](const HtmlAttribute& a) {
        const std::u16string_view attribute = page.substr(a.nameBegin, a.nameEnd - a.nameBegin);
        if (EqualsIgnoringAsciiCase(attribute, u"title")) found.hasTitle = true;
        if (href || !EqualsIgnoringAsciiCase(attribute, u"href")) return;
        if (a.valueBegin == HtmlAttribute::kNone) {
            href = std::u16string_view();
            return;
        }
        href = page.substr(a.valueBegin, a.valueEnd - a.valueBegin);
        found.valueBegin = a.valueBegin;
        found.valueEnd = a.valueEnd;
    };

    while (lexer.Next(span)) {
        switch (span.context) {
            case HtmlContext::Text:
            case HtmlContext::CharRef:
                continue;
            case HtmlContext::Tag:
                break;
            default:
                candidate.reset();  // comments, raw text, scripts, foreign text...
                continue;
        }
        HtmlTag tag;
        href.reset();
        found = WholeLink{};
        ReadHtmlTag(page, span.begin, &tag, &firstHref);
        const std::u16string_view name = page.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin);
        const bool plain = lexer.InPlainHtml() && tag.closed;
        if (EqualsIgnoringAsciiCase(name, u"a")) {
            if (tag.endTag) {
                if (candidate && plain) {
                    candidate->contentEnd = span.begin;
                    candidate->end = span.end;
                    links.push_back(*candidate);
                }
                candidate.reset();
                continue;
            }
            // A link that starts while another is open (also after "<a/>",
            // which HTML does not close): the tree builder closes the open
            // one first, and does so the same when document.write hands it
            // the start tag at the same place, so the new link is written
            // whole like any other.
            candidate.reset();
            if (!plain || inert.Inside() || !href) continue;
            if (HoldsFixedAddress(*href, isFixed)) {
                found.begin = span.begin;
                found.contentBegin = found.contentEnd = found.end = span.end;
                candidate = found;
            }
            continue;
        }
        if (lexer.InPlainHtml()) inert.Tag(name, tag.endTag);
        if (candidate && !(plain && IsInlineElement(name))) candidate.reset();
    }
    return links;
}

}  // namespace glyphveil
