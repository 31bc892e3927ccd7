// SPDX-License-Identifier: MIT
#include "riskcheck/risk_fix.h"

#include <algorithm>
#include <unordered_map>

#include "engine/tessaron_core.h"
#include "html/html_lexer.h"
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

// The context class of every at sign of the page as it was read, in order.
// When every pattern is anchored at its '@', these are the only units whose
// context is ever asked for: one byte per at sign instead of one per unit.
std::vector<std::uint8_t> ClassifyAtSigns(std::u16string_view page) {
    std::vector<std::uint8_t> classes;
    std::size_t at = page.find(u'@');
    HtmlLexer lexer(page);
    HtmlSpan span;
    // The spans are consecutive, so the next at sign is never before a span.
    while (at != std::u16string_view::npos && lexer.Next(span)) {
        const std::uint8_t cls = ClassOf(span.context);
        for (; at < span.end; at = page.find(u'@', at + 1)) classes.push_back(cls);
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
    // Built at its exact size: patterns are kept for the whole fix.
    std::u16string out;
    out.reserve(prefix.size() + value.size() + 1);
    out += prefix;
    out += value;
    out += u'"';
    return out;
}

// The rules of a fix: for each checked item, in list order, the link, the
// attribute and the plain pattern, each a whole-text replacement of the text
// the earlier ones left. Each form is converted once per item, so all its
// occurrences in one kind of context get the same references.
class FixRules {
public:
    // everyItemHasAtSign: each item that will be added holds an '@'.
    FixRules(std::u16string_view text, const FixOptions& options, bool everyItemHasAtSign)
        : core_(options.random),
          deleting_(options.method == FixMethod::Delete),
          plainType_(options.plainEncodeType >= 0                ? options.plainEncodeType
                     : options.method == FixMethod::NormalCodes ? 2
                                                                 : 5) {
        core_.SetNotConvertHTMLTag(true);
        core_.SetConvertINQuotes(true);
        core_.SetConvertTwoByte(true);
        core_.SetInsertBRTag(true);
        core_.SetUseHexCode(options.useHexCode);
        if (deleting_) return;  // the notice is the same in every context
        atSignClasses_ = ClassifyAtSigns(text);
        // An occurrence of an item with an '@' takes the context of an at sign
        // of the page (or of the occurrence that wrote it), so a form for a
        // context that no at sign of the page stands in is never written and
        // need not be kept: on most pages no address stands in a script.
        if (everyItemHasAtSign) {
            classesInUse_ = 0;
            for (std::uint8_t cls : atSignClasses_) classesInUse_ |= 1u << cls;
        }
    }

    void Reserve(std::size_t items) { sequence_.reserve(3 * items); }

    // Adds the three passes of a checked item. The item must stay readable
    // (at the same place) until the fix is done.
    void Add(std::u16string_view item) {
        // The batch fix lists an address once per occurrence. An item made of
        // address characters leaves the engine's tag and link state as it
        // found it, so a repeat of it may take the rules of its first
        // appearance: the same passes, one stored rule (its references are
        // just another draw).
        const bool reusable = IsPlainAddressText(item);
        if (reusable) {
            if (const auto known = firstRuleOf_.find(item); known != firstRuleOf_.end()) {
                for (std::uint32_t k = 0; k < 3; ++k) sequence_.push_back(known->second + k);
                return;
            }
        }
        const auto first = static_cast<std::uint32_t>(rules_.size());
        if (reusable) firstRuleOf_.emplace(item, first);
        for (std::uint32_t k = 0; k < 3; ++k) sequence_.push_back(first + k);

        std::u16string linkPattern = Quoted(u"href=\"mailto:", item);
        std::u16string attributePattern = Quoted(u"=\"", item);
        if (deleting_) {
            const std::u16string notice(kDeletionText);
            rules_.push_back({std::move(linkPattern), {notice}});
            rules_.push_back({std::move(attributePattern), {notice}});
            rules_.push_back({std::u16string(item), {notice}});
            return;
        }
        const ItemForms forms = ConvertItem(core_, item, plainType_);
        const std::u16string script = WithEscapedAtSign(item, u"\\u0040");
        const std::u16string style = WithEscapedAtSign(item, u"\\40 ");
        // By class: shown text, script, style sheet, references only. A class
        // beyond a rule's list takes its first entry, so the link and the
        // attribute rules, whose references-only form is their shown form,
        // store it once.
        rules_.push_back({std::move(linkPattern),
                          {forms.link, IfInUse(kScriptCode, Quoted(u"href=\"mailto:", script)),
                           IfInUse(kStyleSheet, Quoted(u"href=\"mailto:", style))}});
        rules_.push_back({std::move(attributePattern),
                          {Quoted(u"=\"", forms.reference), IfInUse(kScriptCode, Quoted(u"=\"", script)),
                           IfInUse(kStyleSheet, Quoted(u"=\"", style))}});
        rules_.push_back({std::u16string(item),
                          {forms.plain, IfInUse(kScriptCode, script), IfInUse(kStyleSheet, style),
                           IfInUse(kReferencesOnly, forms.reference)}});
    }

    // True when every pass is anchored at an '@' and no replacement writes
    // one (as for scanned addresses): then the result can be produced
    // piece by piece, and only the contexts of the page's at signs matter.
    bool Anchored() const { return AllStepsAnchored(rules_, sequence_); }

    // The fixed text in pieces, for anchored passes; false as soon as put is.
    bool ApplyInPieces(std::u16string_view text, const FixedTextSink& put) const {
        return ReplaceAnchoredInPieces(text, rules_, sequence_, atSignClasses_, put);
    }

    // The fixed text for any passes.
    std::u16string ApplyWhole(std::u16string_view text) const {
        if (deleting_) return ReplaceAllInOrder(text, rules_, sequence_);
        return ReplaceAllInOrder(text, rules_, sequence_, ClassifyPage(text));
    }

private:
    std::u16string IfInUse(std::uint8_t cls, std::u16string form) const {
        return (classesInUse_ >> cls) & 1 ? std::move(form) : std::u16string();
    }

    TessaronCore core_;
    const bool deleting_;
    const int plainType_;
    std::vector<std::uint8_t> atSignClasses_;  // empty for the delete method
    unsigned classesInUse_ = ~0u;
    std::vector<ReplacementRule> rules_;
    std::vector<std::uint32_t> sequence_;
    std::unordered_map<std::u16string_view, std::uint32_t> firstRuleOf_;
};

bool HoldsAtSign(std::u16string_view item) { return item.find(u'@') != std::u16string_view::npos; }

}  // namespace

std::u16string FixText(std::u16string_view text, const std::vector<FixItem>& items, const FixOptions& options,
                       const FixProgress& progress) {
    const bool everyItemHasAtSign =
        std::all_of(items.begin(), items.end(), [](const FixItem& item) { return !item.checked || HoldsAtSign(item.text); });
    FixRules rules(text, options, everyItemHasAtSign);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].checked) continue;
        if (progress) progress(i, items[i].text);
        rules.Add(items[i].text);
    }
    if (!rules.Anchored()) return rules.ApplyWhole(text);
    // The pieces point into the text and the rules, which outlive them; the
    // result is then built at its exact size.
    std::vector<std::u16string_view> pieces;
    std::size_t size = 0;
    rules.ApplyInPieces(text, [&](std::u16string_view piece) {
        pieces.push_back(piece);
        size += piece.size();
        return true;
    });
    std::u16string fixed;
    fixed.reserve(size);
    for (std::u16string_view piece : pieces) fixed += piece;
    return fixed;
}

bool FixTextInPieces(std::u16string_view text, std::span<const std::u16string_view> items, const FixOptions& options,
                     const FixedTextSink& put) {
    FixRules rules(text, options, std::all_of(items.begin(), items.end(), HoldsAtSign));
    rules.Reserve(items.size());
    for (std::u16string_view item : items) rules.Add(item);
    if (rules.Anchored()) return rules.ApplyInPieces(text, put);
    return PutInPieces(rules.ApplyWhole(text), put);
}

}  // namespace glyphveil
