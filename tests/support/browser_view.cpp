// SPDX-License-Identifier: MIT
#include "tests/support/browser_view.h"

#include <QString>

#include "engine/html_char_ref.h"
#include "frame/u16_text.h"
#include "html/html_lexer.h"
#include "html/html_tag.h"

namespace glyphveil::test {
namespace {

// Only ASCII letters and digits count; any other character, including non-ASCII letters, does not.
bool IsAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Code points above 0xFFFF become a surrogate pair. For example, U+1F600 minus 0x10000 is 0xF600,
// giving 0xD83D then 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// The character(s) one reference stands for; the reference itself when unknown.
std::u16string DecodeOne(std::u16string_view ref, char16_t following, bool inAttribute) {
    std::u16string out;
    // A numeric reference is '&', '#', an optional x or X, then digits up to ';' or the end.
    if (ref.size() > 2 && ref[1] == u'#') {
        const bool hex = ref[2] == u'x' || ref[2] == u'X';
        char32_t cp = 0;
        for (std::size_t i = hex ? 3 : 2; i < ref.size() && ref[i] != u';'; ++i) {
            const char16_t c = ref[i];
            // OR-ing 0x20 folds upper-case hex letters to lower case, so 'F' and 'f' both give 15.
            const int digit = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
            // Clamping at 0x110000 stops long digit runs from overflowing cp. For example,
            // &#99999999; stops at 0x110000.
            cp = std::min<char32_t>(cp * (hex ? 16 : 10) + digit, 0x110000);
        }
        AppendCodePoint(out, cp);
        return out;
    }
    // The name drops the '&' and any closing ';', so both "&amp;" and "&amp" give "amp".
    const bool closed = ref.back() == u';';
    const std::u16string_view name = ref.substr(1, ref.size() - (closed ? 2 : 1));
    // In an attribute a name without ';' before a letter, digit or '=' is text.
    if (!closed && inAttribute && (IsAlnum(following) || following == u'='))
        return std::u16string(ref);
    // LegacyEntityCharacter returns 0 for an unknown name, and the reference is then kept exactly
    // as written.
    const char16_t c = LegacyEntityCharacter(name);
    if (c == 0) return std::u16string(ref);
    out.push_back(c);
    return out;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Percent codes whose character means the same when written plain.
std::u16string NormalisePercentCodes(std::u16string_view url) {
    std::u16string out;
    for (std::size_t i = 0; i < url.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it.
        if (url[i] == u'%' && i + 2 < url.size() + 0 && HexValue(url[i + 1]) >= 0 &&
            HexValue(url[i + 2]) >= 0) {
            // For example, "%41" gives 'A' and is written plain. "%2F" gives '/', which is not in
            // the kept set, so it stays encoded as written.
            const auto c = static_cast<char16_t>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
            if (IsAlnum(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~' || c == u'@') {
                out.push_back(c);
                i += 2;
                continue;
            }
        }
        out.push_back(url[i]);
    }
    return out;
}

std::u16string LowerAscii(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = AsciiLower(c);
    return out;
}

// The search resumes after the inserted text, so a replacement is never searched again. For
// example, "&#64;&#64;" becomes "@@".
std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// This writes one tag in a fixed spelling. The tag name and attribute names are lower-cased, and
// values are decoded as attribute text and put in brackets. href values also get their percent
// codes normalised. For example, <A HREF="mailto:a&#64;b"> becomes <a href=[mailto:a@b]>.
std::u16string TagView(std::u16string_view page, const HtmlSpan& span) {
    HtmlTag tag;
    std::vector<HtmlAttribute> attributes;
    const HtmlAttributeVisitor collect = [&](const HtmlAttribute& a) { attributes.push_back(a); };
    ReadHtmlTag(page, span.begin, &tag, &collect);
    std::u16string out = tag.endTag ? u"</" : u"<";
    out += LowerAscii(page.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin));
    for (const HtmlAttribute& a : attributes) {
        const std::u16string name = LowerAscii(page.substr(a.nameBegin, a.nameEnd - a.nameBegin));
        out += u' ';
        out += name;
        // An attribute without a value is listed by name only.
        if (a.valueBegin == HtmlAttribute::kNone) continue;
        std::u16string value =
            DecodeReferences(page.substr(a.valueBegin, a.valueEnd - a.valueBegin), true);
        if (name == u"href") value = NormalisePercentCodes(value);
        out += u"=[" + value + u"]";
    }
    // A tag the reader found unclosed is marked instead of ending with '>'.
    out += tag.closed ? u">" : u"(unclosed)";
    return out;
}

}  // namespace

// At each '&', CharRefLength gives the reference's length, and 0 means a plain '&' that is copied.
// The character after the reference is passed on for the attribute rule; at the end of the text it
// is '\0', which is neither alphanumeric nor '='.
std::u16string DecodeReferences(std::u16string_view text, bool inAttribute) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = text[i] == u'&' ? CharRefLength(text, i) : 0;
        if (length == 0) {
            out.push_back(text[i++]);
            continue;
        }
        const char16_t following = i + length < text.size() ? text[i + length] : u'\0';
        out += DecodeOne(text.substr(i, length), following, inAttribute);
        i += length;
    }
    return out;
}

// Lexer spans are flattened into labelled entries. Neighbouring text and reference spans merge
// into one "text:" entry, so "a", "&amp;", "b" become "text:a&b". Every other span gets its own
// entry, and comments have "&#64;" turned back into '@'.
std::vector<std::u16string> BrowserView(std::u16string_view page) {
    std::vector<std::u16string> view;
    bool lastWasText = false;
    for (const HtmlSpan& span : LexHtml(page)) {
        const std::u16string_view raw = page.substr(span.begin, span.end - span.begin);
        switch (span.context) {
            case HtmlContext::Text:
            case HtmlContext::RcData:
            case HtmlContext::ForeignText:
            case HtmlContext::CharRef: {
                const std::u16string shown = span.context == HtmlContext::CharRef
                                                 ? DecodeReferences(raw, false)
                                                 : std::u16string(raw);
                if (lastWasText)
                    view.back() += shown;
                else
                    view.push_back(u"text:" + shown);
                // continue skips the reset below, so the next text span is appended to this entry.
                lastWasText = true;
                continue;
            }
            case HtmlContext::Tag:
                view.push_back(TagView(page, span));
                break;
            case HtmlContext::Comment:
                view.push_back(u"comment:" + ReplaceAll(std::u16string(raw), u"&#64;", u"@"));
                break;
            case HtmlContext::Script:
                view.push_back(u"script:" + std::u16string(raw));
                break;
            case HtmlContext::Style:
                view.push_back(u"style:" + std::u16string(raw));
                break;
            case HtmlContext::RawText:
            case HtmlContext::PageCode:
            case HtmlContext::CData:
            case HtmlContext::Uncertain:
                // Spans the lexer marks RawText, PageCode, CData or Uncertain are kept verbatim
                // under one label.
                view.push_back(u"as written:" + std::u16string(raw));
                break;
        }
        lastWasText = false;
    }
    return view;
}

// Each entry is written as UTF-8 on its own line, giving a multi-line string for failure messages.
std::string Describe(const std::vector<std::u16string>& view) {
    std::string out;
    for (const auto& item : view) out += U8(item) + "\n";
    return out;
}

// The bytes are read as UTF-8 through QString, whose fromUtf8 replaces invalid sequences with
// U+FFFD.
std::u16string U16(std::string_view utf8) {
    const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return std::u16string(U16View(s));
}

std::string U8(std::u16string_view text) { return FromU16(text).toStdString(); }

}  // namespace glyphveil::test
