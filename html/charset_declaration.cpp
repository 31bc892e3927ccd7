// SPDX-License-Identifier: MIT
#include "html/charset_declaration.h"

#include <algorithm>

#include "html/html_lexer.h"
#include "html/html_tag.h"
#include "html/page_policy.h"

namespace glyphveil {
namespace {

std::u16string_view NameOf(std::u16string_view page, std::size_t begin, std::size_t end) {
    return page.substr(begin, end - begin);
}

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view lower) {
    if (lower.size() > text.size()) return false;
    for (std::size_t i = 0; i + lower.size() <= text.size(); ++i)
        if (EqualsIgnoringAsciiCase(text.substr(i, lower.size()), lower)) return true;
    return false;
}

// A <meta> start tag that names the charset.
bool MetaDeclaresCharset(std::u16string_view page, std::size_t begin) {
    bool charset = false, contentType = false, contentCharset = false;
    const HtmlAttributeVisitor visitor = [&](const HtmlAttribute& a) {
        const auto name = NameOf(page, a.nameBegin, a.nameEnd);
        const auto value = a.valueBegin == HtmlAttribute::kNone ? std::u16string_view()
                                                                 : NameOf(page, a.valueBegin, a.valueEnd);
        if (EqualsIgnoringAsciiCase(name, u"charset") && !value.empty()) charset = true;
        if (EqualsIgnoringAsciiCase(name, u"http-equiv") && EqualsIgnoringAsciiCase(value, u"content-type"))
            contentType = true;
        if (EqualsIgnoringAsciiCase(name, u"content") && ContainsIgnoringCase(value, u"charset="))
            contentCharset = true;
    };
    ReadHtmlTag(page, begin, nullptr, &visitor);
    return charset || (contentType && contentCharset);
}

bool IsBlank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return IsHtmlSpace(c); });
}

}  // namespace

bool DeclaresCharset(std::u16string_view page) {
    if (!page.empty() && page.front() == 0xFEFF) return true;
    if (!XmlDeclaredEncoding(page).empty()) return true;
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        if (span.context != HtmlContext::Tag || span.end - span.begin < 5) continue;
        HtmlTag tag;
        ReadHtmlTag(page, span.begin, &tag);
        if (!tag.endTag && EqualsIgnoringAsciiCase(NameOf(page, tag.nameBegin, tag.nameEnd), u"meta") &&
            MetaDeclaresCharset(page, span.begin))
            return true;
    }
    return false;
}

bool DeclareCharset(std::u16string& page, std::u16string_view label) {
    if (std::all_of(page.begin(), page.end(), [](char16_t c) { return c < 0x80; })) return false;
    if (DeclaresCharset(page)) return false;
    // Before the first content: past a doctype, comments, blank text and the
    // <html> tag; right after a <head> tag met on the way.
    std::size_t at = page.size();
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        const std::u16string_view text = NameOf(page, span.begin, span.end);
        if (span.context == HtmlContext::Comment || (span.context == HtmlContext::Text && IsBlank(text))) continue;
        if (span.context == HtmlContext::Tag) {
            HtmlTag tag;
            ReadHtmlTag(page, span.begin, &tag);
            const auto name = NameOf(page, tag.nameBegin, tag.nameEnd);
            if (!tag.endTag && EqualsIgnoringAsciiCase(name, u"html")) continue;
            if (!tag.endTag && EqualsIgnoringAsciiCase(name, u"head")) {
                at = span.end;
                break;
            }
        }
        at = span.begin;
        break;
    }
    std::u16string meta = u"<meta charset=\"";
    meta += label;
    meta += u"\">";
    page.insert(std::min(at, page.size()), meta);
    return true;
}

}  // namespace glyphveil
