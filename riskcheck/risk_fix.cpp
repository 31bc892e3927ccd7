// SPDX-License-Identifier: MIT
#include "riskcheck/risk_fix.h"

#include <algorithm>
#include <unordered_map>

#include "engine/tessaron_core.h"
#include "pageencode/html_lexer.h"
#include "riskcheck/multi_replace.h"

namespace glyphveil {

const std::u16string_view kDeletionText =
    u"&lt;&#32;情報保護のため、この部分の情報は削除されました。&#32;&gt;";

namespace {

// Where an occurrence stands decides what keeps the page looking the same:
// shown text and attribute values decode character references, scripts and
// style sheets don't, and a script block only works where elements may stand.
enum ContextClass : std::uint8_t {
    kShownText = 0,  // text: a script block is fine there
    kScriptCode = 1,
    kStyleSheet = 2,
    kReferencesOnly = 3,  // inside a tag, title/textarea, comments: references, never a script block
};

std::uint8_t ClassOf(HtmlContext context) {
    switch (context) {
        case HtmlContext::Script: return kScriptCode;
        case HtmlContext::Style: return kStyleSheet;
        case HtmlContext::Tag:
        case HtmlContext::RcData:
        case HtmlContext::Comment: return kReferencesOnly;
        case HtmlContext::Text:
        case HtmlContext::CharRef: break;
    }
    return kShownText;
}

// The context class of every unit of the page as it was read.
std::vector<std::uint8_t> ClassifyPage(std::u16string_view page) {
    std::vector<std::uint8_t> classes(page.size(), kShownText);
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        const std::uint8_t cls = ClassOf(span.context);
        if (cls != kShownText)
            std::fill(classes.begin() + static_cast<std::ptrdiff_t>(span.begin),
                      classes.begin() + static_cast<std::ptrdiff_t>(span.end), cls);
    }
    return classes;
}

// The item with every '@' written as escape: a script reads "\u0040" and a
// style sheet reads "\40 " (the space ends the escape) as an at sign, while
// a character reference would be shown literally there.
std::u16string WithEscapedAtSign(std::u16string_view item, std::u16string_view escape) {
    std::u16string out;
    for (char16_t c : item) {
        if (c == u'@')
            out += escape;
        else
            out += c;
    }
    return out;
}

struct ItemForms {
    std::u16string link;       // converted href attribute
    std::u16string reference;  // the item in references (EncodeType 2)
    std::u16string plain;      // the item for shown text
};

ItemForms ConvertItem(TessaronCore& core, std::u16string_view item, int plainType) {
    ItemForms forms;
    core.SetEncodeType(2);
    std::u16string tag = u"<a href=\"mailto:";
    tag += item;
    tag += u"\">";
    const std::u16string link = core.ConvertStrings(tag);
    // Without "<a " and ">", what remains is the converted attribute.
    if (link.size() >= 4) forms.link = link.substr(3, link.size() - 4);
    forms.reference = core.ConvertStrings(item);
    core.SetEncodeType(plainType);
    forms.plain = core.ConvertStrings(item);
    return forms;
}

// Only the characters a scanned address is made of: none of them moves the
// engine's tag or link state.
bool IsPlainAddressText(std::u16string_view item) {
    return std::all_of(item.begin(), item.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'.' || c == u'_' || c == u'@';
    });
}

std::u16string Quoted(std::u16string_view prefix, std::u16string_view value) {
    std::u16string out(prefix);
    out += value;
    out += u'"';
    return out;
}

}  // namespace

std::u16string FixText(std::u16string_view text, const std::vector<FixItem>& items, const FixOptions& options,
                       const FixProgress& progress) {
    TessaronCore core(options.random);
    core.SetNotConvertHTMLTag(true);
    core.SetConvertINQuotes(true);
    core.SetConvertTwoByte(true);
    core.SetInsertBRTag(true);
    core.SetUseHexCode(options.useHexCode);
    const bool deleting = options.method == FixMethod::Delete;
    const int plainType = options.plainEncodeType >= 0 ? options.plainEncodeType
                          : options.method == FixMethod::NormalCodes ? 2
                                                                     : 5;

    // For each checked item, in list order: the link, the attribute and the
    // plain pattern, each a whole-text replacement of the text the earlier ones
    // left. Each form is converted once per item, so all its occurrences in one
    // kind of context get the same references.
    //
    // The batch fix lists an address once per occurrence. An item made of
    // address characters leaves the engine's tag and link state as it found
    // it, so a repeat of it may take the rules of its first appearance: the
    // same passes, one stored rule (its references are just another draw).
    std::vector<ReplacementRule> rules;
    std::vector<std::uint32_t> sequence;
    std::unordered_map<std::u16string_view, std::uint32_t> firstRuleOf;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].checked) continue;
        const std::u16string& item = items[i].text;
        if (progress) progress(i, item);

        const bool reusable = IsPlainAddressText(item);
        if (reusable) {
            if (const auto known = firstRuleOf.find(item); known != firstRuleOf.end()) {
                for (std::uint32_t k = 0; k < 3; ++k) sequence.push_back(known->second + k);
                continue;
            }
        }
        const auto first = static_cast<std::uint32_t>(rules.size());
        if (reusable) firstRuleOf.emplace(item, first);
        for (std::uint32_t k = 0; k < 3; ++k) sequence.push_back(first + k);

        const std::u16string linkPattern = Quoted(u"href=\"mailto:", item);
        const std::u16string attributePattern = Quoted(u"=\"", item);
        if (deleting) {
            const std::u16string notice(kDeletionText);
            rules.push_back({linkPattern, {notice}});
            rules.push_back({attributePattern, {notice}});
            rules.push_back({item, {notice}});
            continue;
        }
        const ItemForms forms = ConvertItem(core, item, plainType);
        const std::u16string script = WithEscapedAtSign(item, u"\\u0040");
        const std::u16string style = WithEscapedAtSign(item, u"\\40 ");
        // By class: shown text, script, style sheet, references only.
        rules.push_back({linkPattern,
                         {forms.link, Quoted(u"href=\"mailto:", script), Quoted(u"href=\"mailto:", style), forms.link}});
        const std::u16string attribute = Quoted(u"=\"", forms.reference);
        rules.push_back({attributePattern,
                         {attribute, Quoted(u"=\"", script), Quoted(u"=\"", style), attribute}});
        rules.push_back({item, {forms.plain, script, style, forms.reference}});
    }
    if (rules.empty()) return std::u16string(text);
    if (deleting) return ReplaceAllInOrder(text, rules, sequence);  // the notice is the same everywhere
    const std::vector<std::uint8_t> classes = ClassifyPage(text);
    return ReplaceAllInOrder(text, rules, sequence, classes);
}

}  // namespace glyphveil
