// SPDX-License-Identifier: MIT
#include "html/html_lexer.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/ascii.h"
#include "engine/html_char_ref.h"
#include "html/html_tag.h"

namespace glyphveil {
namespace {

constexpr auto npos = std::u16string_view::npos;

// One past the first '>' at or after from, or the end of the page.
std::size_t PastNextGreater(std::u16string_view page, std::size_t from) {
    const std::size_t close = page.find(u'>', from);
    return close == npos ? page.size() : close + 1;
}

// A comment that opens with "<!--" at pos.
std::size_t CommentEnd(std::u16string_view page, std::size_t pos) {
    const std::size_t size = page.size();
    const std::size_t body = pos + 4;
    if (body < size && page[body] == u'>') return body + 1;  // "<!-->"
    if (body + 1 < size && page[body] == u'-' && page[body + 1] == u'>')
        return body + 2;  // "<!--->"
    for (std::size_t from = body;;) {
        const std::size_t dashes = page.find(u"--", from);
        if (dashes == npos) return size;
        if (dashes + 2 < size && page[dashes + 2] == u'>') return dashes + 3;
        if (dashes + 3 < size && page[dashes + 2] == u'!' && page[dashes + 3] == u'>')
            return dashes + 4;
        from = dashes + 1;
    }
}

// The elements whose contents are not markup, with their names in lower case
// (the end tag that closes them is matched in any letter case).
struct RawElement {
    std::u16string_view name;
    HtmlContext contents;
};
constexpr RawElement kRawElements[] = {
    {u"script", HtmlContext::Script},     {u"style", HtmlContext::Style},
    {u"title", HtmlContext::RcData},      {u"textarea", HtmlContext::RcData},
    {u"xmp", HtmlContext::RawText},       {u"iframe", HtmlContext::RawText},
    {u"noembed", HtmlContext::RawText},   {u"noframes", HtmlContext::RawText},
    {u"plaintext", HtmlContext::RawText},
};

constexpr std::uint8_t kHtml = 0;
constexpr std::uint8_t kSvg = 1;
constexpr std::uint8_t kMath = 2;

bool NameIs(std::u16string_view name, std::u16string_view lower) {
    return EqualsIgnoringAsciiCase(name, lower);
}

template <std::size_t N>
bool NameIn(std::u16string_view name, const std::u16string_view (&list)[N]) {
    for (const std::u16string_view candidate : list)
        if (NameIs(name, candidate)) return true;
    return false;
}

// Start tags that end foreign content: the tree builder closes the SVG or
// MathML elements up to HTML and reads the tag as HTML.
constexpr std::u16string_view kBreakOut[] = {
    u"b",      u"big",  u"blockquote", u"body",  u"br",   u"center", u"code",    u"dd",   u"div",
    u"dl",     u"dt",   u"em",         u"embed", u"h1",   u"h2",     u"h3",      u"h4",   u"h5",
    u"h6",     u"head", u"hr",         u"i",     u"img",  u"li",     u"listing", u"menu", u"meta",
    u"nobr",   u"ol",   u"p",          u"pre",   u"ruby", u"s",      u"small",   u"span", u"strong",
    u"strike", u"sub",  u"sup",        u"table", u"tt",   u"u",      u"ul",      u"var",
};

// HTML elements that never hold anything, so their start tag opens nothing.
constexpr std::u16string_view kVoid[] = {
    u"area",  u"base",   u"br",   u"col",  u"embed", u"hr",     u"img",   u"image",
    u"input", u"keygen", u"link", u"meta", u"param", u"source", u"track", u"wbr",
};

// The MIME types a browser runs as JavaScript (matched whole, any letter case).
constexpr std::u16string_view kJavaScriptTypes[] = {
    u"application/ecmascript",
    u"application/javascript",
    u"application/x-ecmascript",
    u"application/x-javascript",
    u"text/ecmascript",
    u"text/javascript",
    u"text/javascript1.0",
    u"text/javascript1.1",
    u"text/javascript1.2",
    u"text/javascript1.3",
    u"text/javascript1.4",
    u"text/javascript1.5",
    u"text/jscript",
    u"text/livescript",
    u"text/x-ecmascript",
    u"text/x-javascript",
    u"module",
};

std::u16string_view TrimHtmlSpace(std::u16string_view text) {
    while (!text.empty() && IsHtmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsHtmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// What the start tag of a script element at begin runs: its type attribute
// decides, else its language attribute, else it is JavaScript. Other types
// ("text/template", "application/ld+json", "importmap", or a type with
// parameters) are data blocks that the browser leaves to the page's code.
bool RunsAsJavaScript(std::u16string_view page, std::size_t begin) {
    bool hasType = false, hasLanguage = false;
    std::u16string_view type, language;
    const HtmlAttributeVisitor visitor = [&](const HtmlAttribute& a) {
        const auto name = page.substr(a.nameBegin, a.nameEnd - a.nameBegin);
        const auto value = a.valueBegin == HtmlAttribute::kNone
                               ? std::u16string_view()
                               : page.substr(a.valueBegin, a.valueEnd - a.valueBegin);
        // The first of equal attributes counts.
        if (NameIs(name, u"type") && !hasType) {
            hasType = true;
            type = value;
        } else if (NameIs(name, u"language") && !hasLanguage) {
            hasLanguage = true;
            language = value;
        }
    };
    ReadHtmlTag(page, begin, nullptr, &visitor);
    // A reference in the value would need decoding first: not worth guessing.
    if (type.find(u'&') != npos || language.find(u'&') != npos) return false;
    if (hasType) {
        return IsJavaScriptType(type);
    }
    if (hasLanguage) {
        if (language.empty()) return true;
        for (const std::u16string_view known : kJavaScriptTypes)
            if (known.substr(0, 5) == u"text/" && NameIs(language, known.substr(5))) return true;
        return false;
    }
    return true;
}

// For a start tag read in foreign content: the attributes that change what it means.
void ReadForeignAttributes(std::u16string_view page, std::size_t begin, bool* htmlAnnotation,
                           bool* fontBreaksOut) {
    const HtmlAttributeVisitor visitor = [&](const HtmlAttribute& a) {
        const auto name = page.substr(a.nameBegin, a.nameEnd - a.nameBegin);
        if (NameIs(name, u"color") || NameIs(name, u"face") || NameIs(name, u"size"))
            *fontBreaksOut = true;
        if (NameIs(name, u"encoding") && a.valueBegin != HtmlAttribute::kNone) {
            const auto value = page.substr(a.valueBegin, a.valueEnd - a.valueBegin);
            *htmlAnnotation =
                NameIs(value, u"text/html") || NameIs(value, u"application/xhtml+xml");
        }
    };
    ReadHtmlTag(page, begin, nullptr, &visitor);
}

// Two tag names as written, equal but for ASCII letter case.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// At a '<' followed by name (any letter case) and a space, '/' or '>'.
bool TagNameAt(std::u16string_view page, std::size_t at, std::u16string_view name) {
    const std::size_t after = at + name.size();
    return after < page.size() && EqualsIgnoringAsciiCase(page.substr(at, name.size()), name) &&
           (IsHtmlSpace(page[after]) || page[after] == u'/' || page[after] == u'>');
}

}  // namespace

bool HtmlLexer::InForeignElement() const { return depth_ > 0 && open_[depth_ - 1].space != kHtml; }

// True when a start tag of this name is read by the HTML rules here (also
// outside foreign content), false when it makes an SVG or MathML element.
bool HtmlLexer::HtmlRulesForStartTag(std::u16string_view name) const {
    if (depth_ == 0) return true;
    const Open& current = open_[depth_ - 1];
    if (current.space == kHtml || current.htmlPoint) return true;
    if (current.mathTextPoint) return !NameIs(name, u"mglyph") && !NameIs(name, u"malignmark");
    return false;
}

void HtmlLexer::ReadRawContents(std::size_t tagBegin, Markup& markup) const {
    for (const RawElement& element : kRawElements) {
        if (!NameIs(markup.name, element.name)) continue;
        markup.rawName = element.name;
        markup.contents = element.contents;
        if (element.contents == HtmlContext::Script && !RunsAsJavaScript(page_, tagBegin))
            markup.contents = HtmlContext::PageCode;
        return;
    }
}

bool HtmlLexer::ReadMarkup(std::size_t pos, Markup& markup) const {
    const std::size_t size = page_.size();
    if (pos + 1 >= size) return false;
    const char16_t next = page_[pos + 1];
    markup = Markup{};

    const bool endTagStart = next == u'/' && pos + 2 < size && IsAsciiLetter(page_[pos + 2]);
    if (IsAsciiLetter(next) || endTagStart) {
        HtmlTag tag;
        markup.end = ReadHtmlTag(page_, pos, &tag);
        markup.context = HtmlContext::Tag;
        markup.endTag = tag.endTag;
        markup.selfClosing = tag.selfClosing;
        markup.name = page_.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin);
        if (!tag.endTag && tag.closed) {
            if (HtmlRulesForStartTag(markup.name)) {
                ReadRawContents(pos, markup);
            } else if (NameIs(markup.name, u"annotation-xml") || NameIs(markup.name, u"font")) {
                ReadForeignAttributes(page_, pos, &markup.htmlAnnotation, &markup.fontBreaksOut);
            }
        }
        return true;
    }
    switch (next) {
        case u'/':
            if (pos + 2 >= size) return false;  // "</" at the very end is text
            if (page_[pos + 2] == u'>') {       // "</>" shows nothing
                markup.end = pos + 3;
                markup.context = HtmlContext::Tag;
                return true;
            }
            markup.end = PastNextGreater(page_, pos + 2);  // "</3 ...>" is a bogus comment
            markup.context = HtmlContext::Comment;
            return true;
        case u'!':
            if (page_.substr(pos, 4) == u"<!--") {
                markup.end = CommentEnd(page_, pos);
                markup.context = HtmlContext::Comment;
            } else if (InForeignElement() && page_.substr(pos, 9) == u"<![CDATA[") {
                const std::size_t close = page_.find(u"]]>", pos + 9);
                markup.end = close == npos ? size : close + 3;
                markup.context = HtmlContext::CData;
            } else {
                markup.end = PastNextGreater(page_, pos + 2);
                markup.context = HtmlContext::Comment;
            }
            return true;
        case u'?':
            markup.end = PastNextGreater(page_, pos + 2);
            markup.context = HtmlContext::Comment;
            return true;
        default:
            return false;
    }
}

void HtmlLexer::Push(const Markup& markup, std::uint8_t space) {
    if (depth_ == kMaxOpen) {
        uncertain_ = true;
        return;
    }
    Open entry{markup.name, space, false, false, false};
    if (space == kSvg) {
        entry.htmlPoint = NameIs(markup.name, u"foreignobject") || NameIs(markup.name, u"desc") ||
                          NameIs(markup.name, u"title");
    } else if (space == kMath) {
        entry.mathTextPoint = NameIs(markup.name, u"mi") || NameIs(markup.name, u"mo") ||
                              NameIs(markup.name, u"mn") || NameIs(markup.name, u"ms") ||
                              NameIs(markup.name, u"mtext");
        entry.annotationXml = NameIs(markup.name, u"annotation-xml");
        entry.htmlPoint = entry.annotationXml && markup.htmlAnnotation;
    }
    open_[depth_++] = entry;
}

// An HTML tag met in an SVG or MathML element closes the foreign elements
// down to the nearest HTML element or integration point.
void HtmlLexer::PopToIntegrationPoint() {
    while (depth_ > 0) {
        const Open& top = open_[depth_ - 1];
        if (top.space == kHtml || top.htmlPoint || top.mathTextPoint) return;
        --depth_;
    }
}

void HtmlLexer::StartTag(const Markup& markup) {
    const std::u16string_view name = markup.name;
    if (HtmlRulesForStartTag(name)) {
        const bool svg = NameIs(name, u"svg");
        if (svg || NameIs(name, u"math")) {
            if (!markup.selfClosing) Push(markup, svg ? kSvg : kMath);
        } else if (depth_ > 0 && !NameIn(name, kVoid)) {
            // Inside an integration point HTML elements nest; one with raw
            // contents is closed by the end tag that ends them.
            Push(markup, kHtml);
        }
        return;
    }
    const Open& current = open_[depth_ - 1];
    if (current.annotationXml && NameIs(name, u"svg")) {
        if (!markup.selfClosing) Push(markup, kSvg);
        return;
    }
    if (NameIn(name, kBreakOut) || (NameIs(name, u"font") && markup.fontBreaksOut)) {
        PopToIntegrationPoint();
        if (depth_ > 0 && !NameIn(name, kVoid)) Push(markup, kHtml);
        return;
    }
    if (!markup.selfClosing) Push(markup, current.space);
}

void HtmlLexer::EndTag(const Markup& markup) {
    const std::u16string_view name = markup.name;
    if (open_[depth_ - 1].space == kHtml) {
        // HTML rules inside an integration point: the end tag closes the
        // nearest open HTML element of its name; one that matches none of
        // them is ignored (the integration point stops the search).
        for (std::size_t i = depth_; i > 0 && open_[i - 1].space == kHtml; --i) {
            if (SameName(open_[i - 1].name, name)) {
                depth_ = i - 1;
                return;
            }
        }
        return;
    }
    // "</p>" and "</br>" leave foreign content in the current standard but
    // not in every parser in use: which one the reader has is unknown.
    if (NameIs(name, u"br") || NameIs(name, u"p")) {
        uncertain_ = true;
        return;
    }
    for (std::size_t i = depth_; i > 0; --i) {
        if (open_[i - 1].space == kHtml) break;
        if (SameName(open_[i - 1].name, name)) {
            depth_ = i - 1;
            return;
        }
    }
    // The HTML rules would take it from here, over elements the lexer does not keep.
    uncertain_ = true;
}

void HtmlLexer::Enter(const Markup& markup) {
    if (markup.context != HtmlContext::Tag || markup.name.empty()) return;
    if (markup.endTag) {
        if (depth_ > 0) EndTag(markup);
    } else if (depth_ > 0 || NameIs(markup.name, u"svg") || NameIs(markup.name, u"math")) {
        StartTag(markup);
    }
}

std::size_t HtmlLexer::FindRawEnd(std::size_t from, std::u16string_view name) const {
    for (std::size_t at = from;; ++at) {
        at = page_.find(u"</", at);
        if (at == npos) return page_.size();
        if (TagNameAt(page_, at + 2, name)) return at;
    }
}

// Where the contents of a script element end, following the tokenizer's
// script data states: "<!--" escapes the contents, inside which
// "<script" followed by a space, '/' or '>' escapes them twice, so that the
// next "</script>" only undoes that; "-->" ends both escapes.
std::size_t HtmlLexer::FindScriptEnd(std::size_t from) const {
    enum class State { Data, Escaped, DoubleEscaped };
    const std::size_t size = page_.size();
    State state = State::Data;
    std::size_t dashesFrom = size;  // dashes before this position belong to the escape's own "<!--"
    std::size_t i = from;
    while (i < size) {
        if (state == State::Data) {
            i = page_.find(u'<', i);
            if (i == npos) return size;
            if (page_.substr(i, 4) == u"<!--") {
                state = State::Escaped;
                dashesFrom = i + 2;
                i += 4;
                // "<!-->" and "<!--->" end the escape at once.
                if (i < size && page_[i] == u'>') state = State::Data;
                continue;
            }
            if (i + 1 < size && page_[i + 1] == u'/' && TagNameAt(page_, i + 2, u"script"))
                return i;
            ++i;
            continue;
        }
        const char16_t c = page_[i];
        if (c == u'>' && i >= dashesFrom + 2 && page_[i - 1] == u'-' && page_[i - 2] == u'-') {
            state = State::Data;
            ++i;
            continue;
        }
        if (c == u'<' && i + 1 < size) {
            if (page_[i + 1] == u'/' && TagNameAt(page_, i + 2, u"script")) {
                if (state == State::Escaped) return i;
                state = State::Escaped;
                i += 8;
                continue;
            }
            if (state == State::Escaped && TagNameAt(page_, i + 1, u"script")) {
                state = State::DoubleEscaped;
                i += 7;
                continue;
            }
        }
        ++i;
    }
    return size;
}
namespace {

// The first '&' or '<' from `from`, or text.size(): text runs between them are
// long, so eight units are tested at once where the machine can.
std::size_t NextAmpOrLt(std::u16string_view text, std::size_t from) {
    const char16_t* s = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi16(u'&');
    const __m128i lt = _mm_set1_epi16(u'<');
    for (; i + 8 <= n; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const int bits = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(units, amp), _mm_cmpeq_epi16(units, lt)));
        if (bits != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits))) / 2;
    }
#endif
    for (; i < n; ++i)
        if (s[i] == u'&' || s[i] == u'<') return i;
    return n;
}

}  // namespace

std::size_t HtmlLexer::TextEnd(std::size_t from, std::size_t limit, bool tagsAllowed) {
    const std::u16string_view bounded = page_.substr(0, limit);
    for (std::size_t i = NextAmpOrLt(bounded, from); i < limit; i = NextAmpOrLt(bounded, i + 1)) {
        const char16_t c = bounded[i];
        if (c == u'&' && CharRefLength(bounded, i) != 0) return i;
        if (c == u'<' && tagsAllowed && ReadMarkup(i, nextMarkup_)) {
            nextMarkupAt_ = i;  // read once: the next call starts with it
            return i;
        }
    }
    return limit;
}

bool HtmlLexer::Next(HtmlSpan& span) {
    const std::size_t size = page_.size();
    if (pos_ >= size) return false;
    if (uncertain_) {
        span = {pos_, size, HtmlContext::Uncertain};
        pos_ = size;
        return true;
    }

    if (rawContext_ != HtmlContext::Text && pos_ < rawEnd_) {
        const std::u16string_view contents = page_.substr(0, rawEnd_);
        if (rawContext_ != HtmlContext::RcData) {
            span = {pos_, rawEnd_, rawContext_};
        } else if (const std::size_t ref = CharRefLength(contents, pos_)) {
            span = {pos_, pos_ + ref, HtmlContext::CharRef};
            charRefIn_ = HtmlContext::RcData;
        } else {
            span = {pos_, TextEnd(pos_ + 1, rawEnd_, false), HtmlContext::RcData};
        }
        pos_ = span.end;
        if (pos_ == rawEnd_) rawContext_ = HtmlContext::Text;
        return true;
    }
    rawContext_ = HtmlContext::Text;

    Markup markup;
    const bool known = nextMarkupAt_ == pos_;
    if (known) markup = nextMarkup_;
    if (page_[pos_] == u'<' && (known || ReadMarkup(pos_, markup))) {
        span = {pos_, markup.end, markup.context};
        pos_ = markup.end;
        Enter(markup);
        if (markup.contents != HtmlContext::Text) {
            rawContext_ = markup.contents;
            rawEnd_ = markup.rawName == u"plaintext" ? size
                      : markup.rawName == u"script"  ? FindScriptEnd(pos_)
                                                     : FindRawEnd(pos_, markup.rawName);
        }
        return true;
    }
    if (const std::size_t ref = CharRefLength(page_, pos_)) {
        span = {pos_, pos_ + ref, HtmlContext::CharRef};
        charRefIn_ = depth_ > 0 ? HtmlContext::ForeignText : HtmlContext::Text;
    } else {
        span = {pos_, TextEnd(pos_ + 1, size, true),
                depth_ > 0 ? HtmlContext::ForeignText : HtmlContext::Text};
    }
    pos_ = span.end;
    return true;
}

std::vector<HtmlSpan> LexHtml(std::u16string_view page) {
    std::vector<HtmlSpan> spans;
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) spans.push_back(span);
    return spans;
}

HtmlContext ContextAt(const std::vector<HtmlSpan>& spans, std::size_t pos) {
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), pos,
                         [](std::size_t p, const HtmlSpan& s) { return p < s.begin; });
    if (after == spans.begin()) return HtmlContext::Text;
    const HtmlSpan& span = *(after - 1);
    return pos < span.end ? span.context : HtmlContext::Text;
}

bool IsJavaScriptType(std::u16string_view type) {
    type = TrimHtmlSpace(type);
    return type.empty() || NameIn(type, kJavaScriptTypes);
}

}  // namespace glyphveil
