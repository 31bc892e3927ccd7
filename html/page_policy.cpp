// SPDX-License-Identifier: MIT
#include "html/page_policy.h"

#include <vector>

#include "engine/ascii.h"
#include "engine/html_char_ref.h"
#include "html/html_lexer.h"
#include "html/html_tag.h"

namespace glyphveil {
namespace {

std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = AsciiLower(c);
    return out;
}

// substr clamps to the text's size, so a text shorter than prefix simply compares unequal.
bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Each separator ends a part, so empty parts are kept: "a;;b" gives "a", "", "b", and an empty
// text gives one empty part. Running i up to size is what emits the last part.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator) continue;
        parts.push_back(text.substr(begin, i - begin));
        begin = i + 1;
    }
    return parts;
}

// The space-separated tokens of a directive; the first is its name.
std::vector<std::u16string_view> Tokens(std::u16string_view directive) {
    // The i > begin test drops the empty stretch that trailing spaces leave.
    std::vector<std::u16string_view> tokens;
    std::size_t i = 0;
    while (i < directive.size()) {
        while (i < directive.size() && IsHtmlSpace(directive[i])) ++i;
        const std::size_t begin = i;
        while (i < directive.size() && !IsHtmlSpace(directive[i])) ++i;
        if (i > begin) tokens.push_back(directive.substr(begin, i - begin));
    }
    return tokens;
}

// One policy (the content of one meta element), lower case.
bool PolicyForbidsInlineScripts(std::u16string_view policy) {
    // Index k follows kNames, which is also the order of precedence used in the second loop.
    std::vector<std::u16string_view> found[3];  // script-src-elem, script-src, default-src
    bool seen[3] = {false, false, false};
    for (std::u16string_view directive : Split(policy, u';')) {
        std::vector<std::u16string_view> tokens = Tokens(directive);
        if (tokens.empty()) continue;
        static constexpr std::u16string_view kNames[3] = {u"script-src-elem", u"script-src",
                                                          u"default-src"};
        for (int k = 0; k < 3; ++k) {
            // The first directive of a name counts; later ones are ignored.
            if (tokens.front() != kNames[k] || seen[k]) continue;
            seen[k] = true;
            // The tokens after the name are its sources. A directive with no sources still counts
            // as seen, so "script-src" alone forbids inline scripts.
            found[k].assign(tokens.begin() + 1, tokens.end());
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (!seen[k]) continue;
        bool unsafeInline = false, switchedOff = false;
        for (std::u16string_view source : found[k]) {
            if (source == u"'unsafe-inline'") unsafeInline = true;
            if (StartsWith(source, u"'nonce-") || StartsWith(source, u"'sha256-") ||
                StartsWith(source, u"'sha384-") || StartsWith(source, u"'sha512-") ||
                source == u"'strict-dynamic'")
                switchedOff = true;
        }
        // The first directive seen in precedence order decides alone. For "default-src 'self';
        // script-src 'unsafe-inline'", script-src decides and the result is false. For "script-src
        // 'unsafe-inline' 'nonce-a'" the result is true.
        return !unsafeInline || switchedOff;
    }
    // None of the three names is present, so nothing here restricts inline scripts.
    return false;
}

std::u16string_view Stretch(std::u16string_view page, std::size_t begin, std::size_t end) {
    return page.substr(begin, end - begin);
}

// The start of the page past a byte-order mark.
std::u16string_view WithoutMark(std::u16string_view page) {
    if (!page.empty() && page.front() == 0xFEFF) page.remove_prefix(1);
    return page;
}

// The XML declaration at the start of the page, without "<?xml" and "?>", or empty.
std::u16string_view XmlDeclaration(std::u16string_view page) {
    // StartsWith proves five units and the size test a sixth, so page[5] is in range. Requiring a
    // space or '?' there keeps "<?xml-stylesheet" from counting.
    page = WithoutMark(page);
    if (!StartsWith(page, u"<?xml") || page.size() < 6 ||
        !(IsHtmlSpace(page[5]) || page[5] == u'?'))
        return {};
    // The declaration runs from past "<?xml" to the first "?>". "<?xml version="1.0"?>" gives "
    // version="1.0"". "<?xml?>" gives an empty view, which counts the same as no declaration.
    const std::size_t end = page.find(u"?>");
    if (end == std::u16string_view::npos) return {};
    return page.substr(5, end - 5);
}

}  // namespace

bool ForbidsInlineScripts(std::u16string_view page) {
    // Each Tag span from the lexer is read. Any one policy meta that forbids is enough, whatever
    // other policies allow.
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        if (span.context != HtmlContext::Tag) continue;
        HtmlTag tag;
        bool policyMeta = false;
        std::u16string content;
        // A later http-equiv overrides an earlier one. The first content whose decoded value isn't
        // empty is kept. Decoding and lowering let a directive written as "Script-Src", or with
        // character references, still match kNames.
        const HtmlAttributeVisitor visitor = [&](const HtmlAttribute& a) {
            const auto name = Stretch(page, a.nameBegin, a.nameEnd);
            const auto value = a.valueBegin == HtmlAttribute::kNone
                                   ? std::u16string_view()
                                   : Stretch(page, a.valueBegin, a.valueEnd);
            if (EqualsIgnoringAsciiCase(name, u"http-equiv"))
                policyMeta = EqualsIgnoringAsciiCase(value, u"content-security-policy");
            if (EqualsIgnoringAsciiCase(name, u"content") && content.empty())
                content = Lower(DecodeLinkReferences(value));
        };
        ReadHtmlTag(page, span.begin, &tag, &visitor);
        // The visitor runs for every tag, but its findings count only on a meta start tag.
        if (tag.endTag ||
            !EqualsIgnoringAsciiCase(Stretch(page, tag.nameBegin, tag.nameEnd), u"meta"))
            continue;
        if (policyMeta && PolicyForbidsInlineScripts(content)) return true;
    }
    return false;
}

bool IsXhtmlPage(std::u16string_view page) {
    if (XmlDeclaration(page).empty()) return false;
    return page.find(u"http://www.w3.org/1999/xhtml") != std::u16string_view::npos;
}

bool IsXhtmlFileName(std::u16string_view fileName) {
    // Only the part after the last dot counts: "Page.XHTML" matches, while "page.xhtml.gz" and
    // names with no dot don't.
    const std::size_t dot = fileName.rfind(u'.');
    if (dot == std::u16string_view::npos) return false;
    const std::u16string_view extension = fileName.substr(dot + 1);
    return EqualsIgnoringAsciiCase(extension, u"xhtml") ||
           EqualsIgnoringAsciiCase(extension, u"xht");
}

bool SelectsByHref(std::u16string_view page) {
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        if (span.context != HtmlContext::Style) continue;
        const std::u16string_view css = Stretch(page, span.begin, span.end);
        // The check is textual: any '[' in the style text, optional spaces, then "href" in any
        // case. So "[hreflang]", or a '[' inside a CSS comment, matches as well.
        for (std::size_t open = css.find(u'['); open != std::u16string_view::npos;
             open = css.find(u'[', open + 1)) {
            std::size_t i = open + 1;
            while (i < css.size() && IsHtmlSpace(css[i])) ++i;
            if (i + 4 <= css.size() && EqualsIgnoringAsciiCase(css.substr(i, 4), u"href"))
                return true;
        }
    }
    return false;
}

std::u16string PageLanguage(std::u16string_view page) {
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        if (span.context != HtmlContext::Tag) continue;
        HtmlTag tag;
        std::u16string lang, xmlLang;
        const HtmlAttributeVisitor visit = [&](const HtmlAttribute& a) {
            // A valueless lang is ignored. Of repeated ones, the last is kept.
            if (a.valueBegin == HtmlAttribute::kNone) return;
            const std::u16string_view name = Stretch(page, a.nameBegin, a.nameEnd);
            const std::u16string_view value = Stretch(page, a.valueBegin, a.valueEnd);
            if (EqualsIgnoringAsciiCase(name, u"lang")) lang.assign(value);
            if (EqualsIgnoringAsciiCase(name, u"xml:lang")) xmlLang.assign(value);
        };
        ReadHtmlTag(page, span.begin, &tag, &visit);
        if (tag.endTag) continue;
        // The root element is the first start tag that counts; a page
        // without <html> declares nothing.
        if (!EqualsIgnoringAsciiCase(Stretch(page, tag.nameBegin, tag.nameEnd), u"html")) return {};
        // lang wins even when xml:lang comes first, and an empty lang falls back: <html lang=""
        // xml:lang="fr"> gives "fr". Values are returned as written, without decoding.
        return lang.empty() ? xmlLang : lang;
    }
    return {};
}

std::u16string DecodeLinkReferences(std::u16string_view value) {
    std::u16string out;
    out.reserve(value.size());
    std::size_t i = 0;
    while (i < value.size()) {
        if (value[i] != u'&') {
            out += value[i++];
            continue;
        }
        const std::size_t length = CharRefLength(value, i, CharRefPlace::kAttribute);
        const std::u16string_view reference = value.substr(i, length);
        char32_t decoded = 0;
        if (length > 2 && reference[1] == u'#') {
            const bool hex = reference[2] == u'x' || reference[2] == u'X';
            // Digits stop at ';'. For "&#x3A;" the loop gives 3, then 3*16+10 = 58, which is ':'.
            // "&#58;" gives the same in decimal.
            for (std::size_t j = hex ? 3 : 2; j < reference.size() && reference[j] != u';'; ++j) {
                const char16_t c = reference[j];
                const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                                  : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                  : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                           : 0;
                decoded = decoded * (hex ? 16 : 10) + static_cast<char32_t>(digit);
                // Clamping after each digit keeps decoded small enough that any number of further
                // digits can't overflow char32_t.
                if (decoded > 0x10FFFF) decoded = 0xFFFD;
            }
        } else if (length > 1) {
            // The name drops the '&' and one trailing ';', so "&colon" and "&colon;" both give
            // ':'.
            std::u16string_view name = reference.substr(1);
            if (!name.empty() && name.back() == u';') name.remove_suffix(1);
            if (name == u"colon")
                decoded = u':';
            else if (name == u"commat")
                decoded = u'@';
            else if (name == u"period")
                decoded = u'.';
            else if (name == u"lowbar")
                decoded = u'_';
            else
                decoded = LegacyEntityCharacter(name);
        }
        // Zero comes from an unknown name, from "&#0;", or from a reference with no digits. A
        // value above 0xFFFF would need two units. In these cases only the '&' is copied, and the
        // rest of the reference follows as plain text.
        if (decoded == 0 || decoded > 0xFFFF) {
            // Not a reference this reader knows: written as it stands.
            out += value[i++];
            continue;
        }
        out += static_cast<char16_t>(decoded);
        i += length;
    }
    return out;
}

// template nests, so it is counted, and an end tag with none open leaves the depth at zero.
// noscript is a single flag, so any noscript end tag ends it.
void InertElements::Tag(std::u16string_view name, bool endTag) {
    if (EqualsIgnoringAsciiCase(name, u"template")) {
        if (!endTag)
            ++templateDepth_;
        else if (templateDepth_ > 0)
            --templateDepth_;
    } else if (EqualsIgnoringAsciiCase(name, u"noscript")) {
        noscript_ = !endTag;
    }
}

}  // namespace glyphveil
