// SPDX-License-Identifier: MIT
#include "html/charset_declaration.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "html/html_lexer.h"
#include "html/html_tag.h"

namespace glyphveil {
namespace {

// How many units the charset scan reads from the start of a page. DeclaresCharset passes npos
// instead, so that it reads the whole page.
constexpr std::size_t kPrescanUnits = 1024;

// The detector reads bytes and UTF-16 units alike: only ASCII matters to it,
// and no unit above 0x7F is ever taken for one.
template <class Char>
char Lower(Char c) {
    // A byte is made unsigned before it is widened. A signed char 0xE9 becomes 233 here, not a
    // negative value that could wrap into the ASCII range.
    const auto unit = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    if (unit >= 'A' && unit <= 'Z') return static_cast<char>(unit - 'A' + 'a');
    // Every non-ASCII unit maps to '\x80'. No searched word contains that character, so such a
    // unit never completes a match.
    return unit < 0x80 ? static_cast<char>(unit) : '\x80';
}

template <class Char>
bool IsSpace(Char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

template <class Char>
bool StartsWithNoCase(std::basic_string_view<Char> text, std::size_t at, std::string_view word) {
    // The check `at > size` comes first, so that `size - at` cannot underflow.
    if (at > text.size() || text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != word[i]) return false;
    return true;
}

template <class Char>
std::size_t Find(std::basic_string_view<Char> text, std::string_view word, std::size_t from) {
    for (std::size_t i = from; i + word.size() <= text.size(); ++i)
        if (StartsWithNoCase(text, i, word)) return i;
    return std::string_view::npos;
}

// The value after "charset" inside one tag (a <meta charset=...> or the
// content of an http-equiv declaration), lower case, or empty.
template <class Char>
std::string CharsetInTag(std::basic_string_view<Char> tag) {
    // Each "charset" in the tag is tried in turn. One not followed by '=' is passed over. This is
    // how content="text/html; charset=UTF-8" is reached: the name stops at the closing '"' and
    // comes out as "utf-8".
    for (std::size_t at = 0; at + 7 <= tag.size(); ++at) {
        if (!StartsWithNoCase(tag, at, "charset")) continue;
        std::size_t i = at + 7;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        // Only one opening quote is skipped, and no closing quote is required: the name ends at
        // the first quote, space, ';', '>' or '/'.
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) ++i;
        std::string name;
        for (; i < tag.size(); ++i) {
            const Char c = tag[i];
            if (IsSpace(c) || c == '"' || c == '\'' || c == ';' || c == '>' || c == '/') break;
            name.push_back(Lower(c));
        }
        // An empty value such as charset="" does not end the search. The loop moves on to the next
        // "charset".
        if (!name.empty()) return name;
    }
    return {};
}

template <class Char>
std::string XmlCharset(std::basic_string_view<Char> text) {
    // The declaration must sit at offset 0, with "<?xml" followed by a space or '?'. Leading
    // whitespace, or a UTF-8 byte-order mark in the byte form, means there is no XML charset. The
    // size check keeps the read of text[5] in range.
    if (!StartsWithNoCase(text, 0, "<?xml") || text.size() < 6 ||
        !(IsSpace(text[5]) || text[5] == '?'))
        return {};
    // The search for "encoding" is confined to the text before the first "?>".
    const std::size_t close = Find(text, "?>", 0);
    if (close == std::string_view::npos) return {};
    const std::basic_string_view<Char> declaration = text.substr(0, close);
    std::size_t i = Find(declaration, "encoding", 0);
    if (i == std::string_view::npos) return {};
    i += 8;
    while (i < declaration.size() && IsSpace(declaration[i])) ++i;
    if (i >= declaration.size() || declaration[i] != '=') return {};
    ++i;
    while (i < declaration.size() && IsSpace(declaration[i])) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
    const Char quote = declaration[i++];
    std::string name;
    for (; i < declaration.size() && declaration[i] != quote; ++i)
        name.push_back(Lower(declaration[i]));
    // A value whose closing quote is missing gives an empty result.
    return i < declaration.size() ? name : std::string();
}

template <class Char>
std::string Prescan(std::basic_string_view<Char> text, std::size_t limit) {
    // With npos as the limit, substr keeps the whole text.
    text = text.substr(0, limit);
    // A page that starts with an XML declaration declares its charset there.
    if (std::string xml = XmlCharset(text); !xml.empty()) return xml;
    std::size_t i = 0;
    while (i < text.size()) {
        // A meta tag inside a comment is never read. An unterminated comment ends the scan with no
        // result.
        if (StartsWithNoCase(text, i, "<!--")) {
            const std::size_t end = Find(text, "-->", i + 4);
            if (end == std::string_view::npos) return {};
            i = end + 3;
            continue;
        }
        // The check for a space or '/' after "<meta" keeps tags such as "<metadata" from matching.
        if (StartsWithNoCase(text, i, "<meta") && i + 5 < text.size() &&
            (IsSpace(text[i + 5]) || text[i + 5] == '/')) {
            // The tag ends at its first '>', even one inside quotes. A tag with no '>' runs to the
            // end of the text and can still yield a name.
            const std::size_t end = Find(text, ">", i);
            const std::string name =
                CharsetInTag(text.substr(i, end == std::string_view::npos ? text.npos : end - i));
            if (!name.empty()) return name;
            if (end == std::string_view::npos) return {};
            i = end + 1;
            continue;
        }
        ++i;
    }
    return {};
}

std::u16string_view WithoutMark(std::u16string_view page) {
    // Only a single U+FEFF is removed.
    if (!page.empty() && page.front() == 0xFEFF) page.remove_prefix(1);
    return page;
}

std::u16string_view NameOf(std::u16string_view page, std::size_t begin, std::size_t end) {
    return page.substr(begin, end - begin);
}

bool IsBlank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return IsHtmlSpace(c); });
}

}  // namespace

std::string DeclaredCharset(std::string_view bytes) { return Prescan(bytes, kPrescanUnits); }

std::string DeclaredCharset(std::u16string_view page) {
    return Prescan(WithoutMark(page), kPrescanUnits);
}

std::u16string XmlDeclaredEncoding(std::u16string_view page) {
    const std::string name = XmlCharset(WithoutMark(page));
    return std::u16string(name.begin(), name.end());
}

bool DeclaresCharset(std::u16string_view page) {
    // A byte-order mark fixes the encoding on its own, so it counts as a declaration.
    if (!page.empty() && page.front() == 0xFEFF) return true;
    // The whole page: a browser that meets a declaration after the first
    // 1,024 bytes still switches to it, so a second one must not be added.
    return !Prescan(WithoutMark(page), std::u16string_view::npos).empty();
}

bool DeclareCharset(std::u16string& page, std::u16string_view label) {
    // A page of only ASCII, including an empty page, is left as it is, and the result is false.
    if (std::all_of(page.begin(), page.end(), [](char16_t c) { return c < 0x80; })) return false;
    if (DeclaresCharset(page)) return false;
    // Before the first content: past a doctype, comments, blank text and the
    // <html> tag; right after a <head> tag met on the way.
    std::size_t at = page.size();
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        const std::u16string_view text = NameOf(page, span.begin, span.end);
        // A doctype is lexed as a Comment span, so it is skipped here with the comments.
        if (span.context == HtmlContext::Comment ||
            (span.context == HtmlContext::Text && IsBlank(text)))
            continue;
        if (span.context == HtmlContext::Tag) {
            HtmlTag tag;
            ReadHtmlTag(page, span.begin, &tag);
            const auto name = NameOf(page, tag.nameBegin, tag.nameEnd);
            if (!tag.endTag && EqualsIgnoringAsciiCase(name, u"html")) continue;
            if (!tag.endTag && EqualsIgnoringAsciiCase(name, u"head")) {
                // After a head start tag, the meta tag goes right after its '>'.
                at = span.end;
                break;
            }
        }
        // Any other span marks the first content, and the meta tag goes before it. That span can
        // be non-blank text, an end tag, or any other start tag.
        at = span.begin;
        break;
    }
    std::u16string meta = u"<meta charset=\"";
    meta += label;
    meta += u"\">";
    // Clamping to the page size keeps the insert within the page.
    page.insert(std::min(at, page.size()), meta);
    return true;
}

}  // namespace glyphveil
