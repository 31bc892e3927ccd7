// SPDX-License-Identifier: MIT
#include "html/html_lexer.h"

#include <algorithm>

#include "engine/html_char_ref.h"
#include "html/html_tag.h"

namespace glyphveil {
namespace {

constexpr auto npos = std::u16string_view::npos;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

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
    if (body + 1 < size && page[body] == u'-' && page[body + 1] == u'>') return body + 2;  // "<!--->"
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
    {u"script", HtmlContext::Script},
    {u"style", HtmlContext::Style},
    {u"title", HtmlContext::RcData},
    {u"textarea", HtmlContext::RcData},
};

}  // namespace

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
        if (!tag.endTag && tag.closed) {
            const auto name = page_.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin);
            for (const RawElement& element : kRawElements) {
                if (EqualsIgnoringAsciiCase(name, element.name)) {
                    markup.rawName = element.name;
                    markup.contents = element.contents;
                }
            }
        }
        return true;
    }
    switch (next) {
        case u'/':
            if (pos + 2 >= size) return false;  // "</" at the very end is text
            if (page_[pos + 2] == u'>') {        // "</>" shows nothing
                markup.end = pos + 3;
                markup.context = HtmlContext::Tag;
                return true;
            }
            markup.end = PastNextGreater(page_, pos + 2);  // "</3 ...>" is a bogus comment
            markup.context = HtmlContext::Comment;
            return true;
        case u'!':
            markup.end = page_.substr(pos, 4) == u"<!--" ? CommentEnd(page_, pos)
                                                         : PastNextGreater(page_, pos + 2);
            markup.context = HtmlContext::Comment;
            return true;
        case u'?':
            markup.end = PastNextGreater(page_, pos + 2);
            markup.context = HtmlContext::Comment;
            return true;
        default:
            return false;
    }
}

std::size_t HtmlLexer::FindRawEnd(std::size_t from, std::u16string_view name) const {
    const std::size_t size = page_.size();
    for (std::size_t at = from;; ++at) {
        at = page_.find(u"</", at);
        if (at == npos) return size;
        const std::size_t after = at + 2 + name.size();
        if (after < size && EqualsIgnoringAsciiCase(page_.substr(at + 2, name.size()), name) &&
            (IsHtmlSpace(page_[after]) || page_[after] == u'/' || page_[after] == u'>'))
            return at;
    }
}

std::size_t HtmlLexer::TextEnd(std::size_t from, std::size_t limit, bool tagsAllowed) {
    const std::u16string_view bounded = page_.substr(0, limit);
    for (std::size_t i = from; i < limit; ++i) {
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

    if (rawContext_ != HtmlContext::Text && pos_ < rawEnd_) {
        const std::u16string_view contents = page_.substr(0, rawEnd_);
        if (rawContext_ != HtmlContext::RcData) {
            span = {pos_, rawEnd_, rawContext_};
        } else if (const std::size_t ref = CharRefLength(contents, pos_)) {
            span = {pos_, pos_ + ref, HtmlContext::CharRef};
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
        if (markup.contents != HtmlContext::Text) {
            rawContext_ = markup.contents;
            rawEnd_ = FindRawEnd(pos_, markup.rawName);
        }
        return true;
    }
    if (const std::size_t ref = CharRefLength(page_, pos_)) {
        span = {pos_, pos_ + ref, HtmlContext::CharRef};
    } else {
        span = {pos_, TextEnd(pos_ + 1, size, true), HtmlContext::Text};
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
    const auto after = std::upper_bound(spans.begin(), spans.end(), pos,
                                        [](std::size_t p, const HtmlSpan& s) { return p < s.begin; });
    if (after == spans.begin()) return HtmlContext::Text;
    const HtmlSpan& span = *(after - 1);
    return pos < span.end ? span.context : HtmlContext::Text;
}

}  // namespace glyphveil
