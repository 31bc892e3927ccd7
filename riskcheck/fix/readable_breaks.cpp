// SPDX-License-Identifier: MIT
#include "riskcheck/fix/readable_breaks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "html/html_lexer.h"
#include "html/html_tag.h"
#include "html/page_policy.h"
#include "riskcheck/harvest/harvest_check.h"

namespace glyphveil {
namespace {

constexpr std::u16string_view kEmptyComment = u"<!---->";
constexpr std::u16string_view kTab = u"&#9;";
constexpr std::u16string_view kWordJoiner = u"&#8288;";
constexpr std::u16string_view kJsonAtSign = u"\\u0040";

// Attributes whose value a browser parses as one URL: the parser drops every
// tab and line feed in it, so the link still goes where it went. Lists of
// URLs (srcset, ping) are left out: a tab parts their items.
constexpr std::array<std::u16string_view, 12> kUrlAttributes = {
    u"href",   u"src",      u"action",   u"formaction", u"cite", u"data",
    u"poster", u"longdesc", u"codebase", u"manifest",   u"icon", u"xlink:href",
};

// Attributes that are only shown or read out, never sent or used: the word
// joiner has no width and no sound there.
constexpr std::array<std::u16string_view, 6> kShownAttributes = {
    u"title", u"alt", u"placeholder", u"aria-label", u"aria-description", u"label",
};

// Meta names whose content is a text for people (a page's author, its
// description), where the word joiner is as invisible as in a tooltip.
constexpr std::array<std::u16string_view, 4> kFreeTextMetaNames = {u"author", u"description",
                                                                   u"keywords", u"copyright"};

template <std::size_t N>
bool IsOneOf(std::u16string_view name, const std::array<std::u16string_view, N>& names) {
    return std::any_of(names.begin(), names.end(), [&](std::u16string_view known) {
        return EqualsIgnoringAsciiCase(name, known);
    });
}

bool IsJsonType(std::u16string_view type) {
    while (!type.empty() && IsHtmlSpace(type.front())) type.remove_prefix(1);
    type = type.substr(0, type.find(u';'));
    while (!type.empty() && IsHtmlSpace(type.back())) type.remove_suffix(1);
    return (type.size() >= 4 && EqualsIgnoringAsciiCase(type.substr(type.size() - 4), u"json")) ||
           EqualsIgnoringAsciiCase(type, u"importmap") ||
           EqualsIgnoringAsciiCase(type, u"speculationrules");
}

struct Edit {
    std::size_t at;
    std::size_t removed;  // units of the page the edit takes the place of
    std::u16string_view put;
};

// The at signs H1 to H3 read, as page offsets, ascending and without repeats.
std::vector<std::size_t> ReadableAtSigns(std::u16string_view page, const AddressLeft& left) {
    std::vector<std::size_t> atSigns;
    ForEachReadableMatch(page,
                         [&](int, std::u16string_view address, std::size_t, std::size_t atSign) {
                             if (!left || !left(address)) atSigns.push_back(atSign);
                         });
    std::sort(atSigns.begin(), atSigns.end());
    atSigns.erase(std::unique(atSigns.begin(), atSigns.end()), atSigns.end());
    return atSigns;
}

// Where the page is, while the lexer walks it: the start tag that opened the
// raw or script contents being read.
class BreakChooser {
public:
    using AtSign = std::vector<std::size_t>::const_iterator;

    explicit BreakChooser(std::u16string_view page)
        : page_(page), hrefSelected_(SelectsByHref(page)) {}

    // Reads a tag once, with the at signs in it (first to last): each one in
    // a value takes the break its attribute allows. Notes the start tag that
    // opens the contents read next.
    void Tag(const HtmlSpan& span, AtSign first, AtSign last, std::vector<Edit>& edits,
             ReadableBreaks& counted) {
        HtmlTag tag;
        std::u16string_view type, metaName;
        bool typed = false, named = false, httpEquiv = false;
        std::vector<std::size_t> inContent;  // decided once the whole tag is read
        const HtmlAttributeVisitor visit = [&](const HtmlAttribute& a) {
            const std::u16string_view name = page_.substr(a.nameBegin, a.nameEnd - a.nameBegin);
            const std::u16string_view value =
                a.valueBegin == HtmlAttribute::kNone
                    ? std::u16string_view()
                    : page_.substr(a.valueBegin, a.valueEnd - a.valueBegin);
            if (!typed && EqualsIgnoringAsciiCase(name, u"type")) {
                typed = true;
                type = value;
            } else if (!named && EqualsIgnoringAsciiCase(name, u"name")) {
                named = true;
                metaName = value;
            } else if (EqualsIgnoringAsciiCase(name, u"http-equiv")) {
                httpEquiv = true;
            }
            if (a.valueBegin == HtmlAttribute::kNone) return;
            const bool content = EqualsIgnoringAsciiCase(name, u"content");
            for (; first != last && *first < a.valueEnd; ++first) {
                std::u16string_view put;
                if (*first >= a.valueBegin && content) {
                    inContent.push_back(*first);
                    continue;
                }
                if (*first >= a.valueBegin) put = BreakInValue(name);
                if (put.empty())
                    ++counted.kept;
                else
                    edits.push_back({*first, 0, put});
            }
        };
        ReadHtmlTag(page_, span.begin, &tag, &visit);
        counted.kept += static_cast<std::size_t>(last - first);  // in names, outside values
        // A meta element's content is free text for a few names, which
        // programs show as they stand; elsewhere it is data (a refresh's
        // URL, a policy, microdata) that a break would change.
        const std::u16string_view element =
            page_.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin);
        const bool freeText = !tag.endTag && EqualsIgnoringAsciiCase(element, u"meta") &&
                              !httpEquiv && IsOneOf(metaName, kFreeTextMetaNames);
        for (const std::size_t at : inContent) {
            if (freeText)
                edits.push_back({at, 0, kWordJoiner});
            else
                ++counted.kept;
        }
        if (tag.endTag) return;
        lastStartTag_ = page_.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin);
        jsonScript_ = EqualsIgnoringAsciiCase(lastStartTag_, u"script") && IsJsonType(type);
    }

    // The edit that breaks the reading of the at sign at offset at, standing
    // in span (not a tag) in context, if any.
    bool Choose(const HtmlSpan& span, HtmlContext context, std::size_t at, Edit& edit) const {
        edit = {at, 0, {}};
        switch (context) {
            case HtmlContext::Text:
            case HtmlContext::ForeignText:
                edit.put = kEmptyComment;
                return true;
            case HtmlContext::Comment:
                // Only a real comment: "<!DOCTYPE ...>" is read the same way
                // and decides how the whole page is laid out.
                if (page_.substr(span.begin, 4) != u"<!--") return false;
                edit.put = kTab;
                return true;
            case HtmlContext::RcData:
                // A textarea's text is what its form sends.
                if (!EqualsIgnoringAsciiCase(lastStartTag_, u"title")) return false;
                edit.put = kWordJoiner;
                return true;
            case HtmlContext::PageCode:
                if (!jsonScript_ || page_[at] != u'@') return false;
                edit.removed = 1;
                edit.put = kJsonAtSign;
                return true;
            default:
                return false;  // scripts, style sheets, raw text, CDATA, uncertain markup
        }
    }

private:
    std::u16string_view BreakInValue(std::u16string_view name) const {
        if (IsOneOf(name, kUrlAttributes))
            // A style rule may compare an href as written.
            return hrefSelected_ && EqualsIgnoringAsciiCase(name, u"href") ? std::u16string_view()
                                                                           : kTab;
        return IsOneOf(name, kShownAttributes) ? kWordJoiner : std::u16string_view();
    }

    std::u16string_view page_;
    bool hrefSelected_;
    std::u16string_view lastStartTag_;
    bool jsonScript_ = false;
};

}  // namespace

namespace {

// One pass: the at signs the harvesters read in page get their breaks, in
// place (a page of megabytes is held once more only while a pass writes).
void BreakOnce(std::u16string& page, const AddressLeft& left, ReadableBreaks& counted) {
    counted = {};
    const std::vector<std::size_t> atSigns = ReadableAtSigns(page, left);
    std::vector<Edit> edits;
    if (!atSigns.empty()) {
        BreakChooser chooser(page);
        HtmlLexer lexer(page);
        HtmlSpan span;
        auto next = atSigns.cbegin();
        while (next != atSigns.cend() && lexer.Next(span)) {
            if (span.context == HtmlContext::Tag) {
                const auto last = std::lower_bound(next, atSigns.cend(), span.end);
                chooser.Tag(span, next, last, edits, counted);
                next = last;
                continue;
            }
            const HtmlContext context =
                span.context == HtmlContext::CharRef ? lexer.CharRefContext() : span.context;
            for (; next != atSigns.cend() && *next < span.end; ++next) {
                Edit edit;
                if (chooser.Choose(span, context, *next, edit))
                    edits.push_back(edit);
                else
                    ++counted.kept;
            }
        }
        counted.kept += static_cast<std::size_t>(atSigns.cend() - next);
    }
    counted.broken = edits.size();
    if (edits.empty()) return;
    // A meta element's content is decided after its other values.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    std::u16string out;
    out.reserve(page.size() + edits.size() * kWordJoiner.size());
    std::size_t written = 0;
    for (const Edit& edit : edits) {
        out.append(std::u16string_view(page).substr(written, edit.at - written));
        out.append(edit.put);
        written = edit.at + edit.removed;
    }
    out.append(std::u16string_view(page).substr(written));
    page = std::move(out);
}

}  // namespace

std::u16string BreakReadableAddresses(std::u16string page, ReadableBreaks* breaks,
                                      const AddressLeft& left) {
    // A harvester's match ends where it ends, and the address characters
    // after it may start no match of their own ("a@b.cd@e.fg" reads as one):
    // once the first is broken, the next one reads. So the passes go on
    // until one finds nothing new (the second, on all but such pages).
    ReadableBreaks total, pass;
    BreakOnce(page, left, pass);
    total = pass;
    for (int passes = 1; pass.broken > 0 && passes < 8; ++passes) {
        BreakOnce(page, left, pass);
        total.broken += pass.broken;
        total.kept = pass.kept;
    }
    if (breaks) *breaks = total;
    return page;
}

}  // namespace glyphveil
