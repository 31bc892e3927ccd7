// SPDX-License-Identifier: MIT
#include "riskcheck/fix/page_contexts.h"

#include <algorithm>
#include <functional>

#include "html/html_lexer.h"
#include "html/html_tag.h"
#include "html/page_policy.h"
#include "html/script_literals.h"
#include "riskcheck/fix/address_fix.h"

namespace glyphveil {
namespace {

// Where an occurrence stands decides what keeps the page looking the same
// (AtSignContext). The link and attribute forms fit only a real tag's
// attribute value: the same characters in text (escaped HTML shown in a
// <pre>) take the plain form of the class they stand in.
std::uint8_t ClassOf(HtmlContext context) {
    switch (context) {
        case HtmlContext::Script:
            return kScriptCode;
        case HtmlContext::Style:
            return kStyleSheet;
        case HtmlContext::Tag:
            return kInTag;
        case HtmlContext::RcData:
        case HtmlContext::Comment:
        case HtmlContext::ForeignText:
            return kReferencesOnly;
        case HtmlContext::RawText:
        case HtmlContext::PageCode:
        case HtmlContext::CData:
        case HtmlContext::Uncertain:
            return kLeftAlone;
        // Text and a character reference break out of the switch to the return below, so both are
        // shown text, where a script block or a link may take the address's place.
        case HtmlContext::Text:
        case HtmlContext::CharRef:
            break;
    }
    return kShownText;
}

using StretchVisitor = std::function<void(std::size_t begin, std::size_t end, std::uint8_t cls)>;

// Calls visit for consecutive stretches that cover the page, in order.
void ForEachStretch(std::u16string_view page, bool scriptBlocks, bool linksWritten,
                    const StretchVisitor& visit) {
    // The page's policy is read once for the whole walk, and only when the fix writes script
    // blocks, since only those need inline scripts to run.
    const bool noScriptsRun = scriptBlocks && ForbidsInlineScripts(page);
    InertElements inert;
    bool inLink = false;  // HTML doesn't nest links: the next <a> closes the open one
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        std::uint8_t cls = ClassOf(span.context);
        // Tag names are read only when script blocks are written and InPlainHtml holds; the inert
        // elements and the open link follow these tags alone.
        if (span.context == HtmlContext::Tag && scriptBlocks && lexer.InPlainHtml()) {
            HtmlTag tag;
            ReadHtmlTag(page, span.begin, &tag);
            const std::u16string_view name =
                page.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin);
            inert.Tag(name, tag.endTag);
            // A start tag <a> sets inLink and an end tag clears it, so a second <a> with no end
            // tag between keeps it set.
            if (EqualsIgnoringAsciiCase(name, u"a")) inLink = !tag.endTag;
        }
        // Shown text where a script block would not run, or inside a link when links are written,
        // is demoted to references only.
        if (cls == kShownText && (noScriptsRun || inert.Inside() || (linksWritten && inLink)))
            cls = kReferencesOnly;
        // A script span without a backtick holds no template literal, so it is visited whole; only
        // spans with one are split.
        if (cls != kScriptCode || page.substr(span.begin, span.end - span.begin).find(u'`') ==
                                      std::u16string_view::npos) {
            visit(span.begin, span.end, cls);
            continue;
        }
        std::size_t at = span.begin;
        // RawScriptText gives offsets into the span's own text, hence span.begin is added. For a
        // span starting at 100 with raw text at [7,12), the visits are [100,107) script, [107,112)
        // left alone, then the rest of the span as script.
        for (const auto& [begin, end] :
             RawScriptText(page.substr(span.begin, span.end - span.begin))) {
            visit(at, span.begin + begin, kScriptCode);
            visit(span.begin + begin, span.begin + end, kLeftAlone);
            at = span.begin + end;
        }
        visit(at, span.end, kScriptCode);
    }
}

}  // namespace

std::vector<std::uint8_t> ClassifyPage(std::u16string_view page, bool scriptBlocks,
                                       bool linksWritten) {
    // Every unit starts as shown text, so the visitor only fills the stretches of other classes.
    std::vector<std::uint8_t> classes(page.size(), kShownText);
    ForEachStretch(page, scriptBlocks, linksWritten,
                   [&](std::size_t begin, std::size_t end, std::uint8_t cls) {
                       if (cls != kShownText)
                           std::fill(classes.begin() + static_cast<std::ptrdiff_t>(begin),
                                     classes.begin() + static_cast<std::ptrdiff_t>(end), cls);
                   });
    return classes;
}

std::vector<std::uint8_t> ClassifyAtSigns(std::u16string_view page, bool scriptBlocks,
                                          bool linksWritten) {
    std::vector<std::uint8_t> classes;
    std::size_t at = page.find(u'@');
    // A page with no at sign is never lexed and gives an empty list.
    if (at == std::u16string_view::npos) return classes;
    // The stretches are consecutive, so the next at sign is never before one.
    ForEachStretch(page, scriptBlocks, linksWritten,
                   [&](std::size_t, std::size_t end, std::uint8_t cls) {
                       // Each at sign before the stretch's end takes its class. Once find returns
                       // npos, which is above every end, the loop never runs again.
                       for (; at < end; at = page.find(u'@', at + 1)) classes.push_back(cls);
                   });
    return classes;
}

std::vector<std::uint8_t> ClassifyPageForDeletion(std::u16string_view page) {
    std::vector<std::uint8_t> classes(page.size(), kShownText);
    ForEachStretch(page, false, false, [&](std::size_t begin, std::size_t end, std::uint8_t cls) {
        if (cls == kShownText) return;
        std::fill(classes.begin() + static_cast<std::ptrdiff_t>(begin),
                  classes.begin() + static_cast<std::ptrdiff_t>(end), cls);
        // Only a tag goes on: its attribute values are turned back into text, so the rest of the
        // tag alone stays kInTag.
        if (cls != kInTag) return;
        const HtmlAttributeVisitor visit = [&](const HtmlAttribute& a) {
            // An attribute without a value has nothing to turn into text.
            if (a.valueBegin == HtmlAttribute::kNone) return;
            // From the '=' on: an attribute pattern starts there.
            std::fill(classes.begin() + static_cast<std::ptrdiff_t>(a.equals),
                      classes.begin() + static_cast<std::ptrdiff_t>(a.valueEnd), kShownText);
        };
        ReadHtmlTag(page, begin, nullptr, &visit);
    });
    return classes;
}

std::vector<bool> AtSignsInTagOutsideValues(std::u16string_view page) {
    std::vector<bool> outside;
    std::size_t at = page.find(u'@');
    if (at == std::u16string_view::npos) return outside;
    ForEachStretch(page, false, false, [&](std::size_t begin, std::size_t end, std::uint8_t cls) {
        // A stretch that is not a tag, or a tag holding no at sign, marks its at signs false
        // without reading the tag.
        if (cls != kInTag || at >= end) {
            for (; at < end; at = page.find(u'@', at + 1)) outside.push_back(false);
            return;
        }
        // The values of the tag, in order; an at sign outside all of them is
        // in a name.
        std::vector<std::pair<std::size_t, std::size_t>> values;
        const HtmlAttributeVisitor visit = [&](const HtmlAttribute& a) {
            if (a.valueBegin != HtmlAttribute::kNone) values.emplace_back(a.valueBegin, a.valueEnd);
        };
        ReadHtmlTag(page, begin, nullptr, &visit);
        auto value = values.begin();
        for (; at < end; at = page.find(u'@', at + 1)) {
            while (value != values.end() && value->second <= at) ++value;
            outside.push_back(value == values.end() || at < value->first);
        }
    });
    return outside;
}

}  // namespace glyphveil
