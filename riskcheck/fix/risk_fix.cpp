// SPDX-License-Identifier: MIT
#include "riskcheck/fix/risk_fix.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/script_output.h"
#include "engine/tessaron_core.h"
#include "html/html_lexer.h"
#include "html/html_tag.h"
#include "riskcheck/fix/address_fix.h"
#include "riskcheck/fix/page_contexts.h"
#include "riskcheck/fix/readable_breaks.h"
#include "riskcheck/replace/multi_replace.h"
#include "riskcheck/replace/replace_text.h"
#include "html/page_policy.h"
#include "riskcheck/detect/search_ma.h"
#include "riskcheck/fix/whole_link.h"

namespace glyphveil {

const std::u16string_view kDeletionText =
    u"&lt;&#32;情報保護のため、この部分の情報は削除されました。&#32;&gt;";

const std::u16string_view kEnglishDeletionText =
    u"&lt;&#32;This&#32;information&#32;was&#32;removed&#32;to&#32;protect&#32;it.&#32;&gt;";

std::u16string_view DeletionTextFor(std::u16string_view page, bool englishUser) {
    const std::u16string language = PageLanguage(page);
    if (language.empty()) return englishUser ? kEnglishDeletionText : kDeletionText;
    const bool japanese = language.size() >= 2 && (language[0] == u'j' || language[0] == u'J') &&
                          (language[1] == u'a' || language[1] == u'A') &&
                          (language.size() == 2 || language[2] == u'-');
    return japanese ? kDeletionText : kEnglishDeletionText;
}

const std::u16string_view kLeftAloneReason = u"in page code, not changed";

namespace {

// The output type the options ask for: their own, else the method's.
int PlainTypeOf(const FixOptions& options) {
    if (options.plainEncodeType >= 0) return EffectiveEncodeType(options.plainEncodeType);
    return options.method == FixMethod::NormalCodes ? kEncodeMixed : kEncodeScriptNamed;
}

// A page read as XML has no document.write: a script output type becomes
// plain numeric references there. Reveal links write none, and their markup
// is well-formed XML: they stand on XHTML markup in an HTML file.
int WithoutScriptOnXml(int encodeType, const FixOptions& options) {
    if (!options.xmlPage || encodeType < kEncodeScript) return encodeType;
    return encodeType == kEncodeReveal && options.xmlMarkupInHtmlFile ? encodeType : kEncodeNormal;
}

struct ItemForms {
    std::u16string link;       // converted href attribute
    std::u16string reference;  // the item in references (EncodeType 2)
    std::u16string plain;      // the item for shown text
};

ItemForms ConvertItem(TessaronCore& core, std::u16string_view item, int plainType,
                      const RevealPage* reveal) {
    ItemForms forms;
    core.SetEncodeType(kEncodeMixed);
    std::u16string tag = u"<a href=\"mailto:";
    tag += item;
    tag += u"\">";
    const std::u16string link = core.ConvertStrings(tag);
    // Without "<a " and ">", what remains is the converted attribute.
    if (link.size() >= 4) forms.link = link.substr(3, link.size() - 4);
    forms.reference = core.ConvertStrings(item);
    if (reveal != nullptr) {
        forms.plain = RevealLinkForAddress(item, reveal->Texts(), reveal->Key());
        return forms;
    }
    core.SetEncodeType(plainType);
    forms.plain = core.ConvertStrings(item);
    return forms;
}

// Only the characters a scanned address is made of: none of them moves the
// engine's tag or link state.
bool IsPlainAddressText(std::u16string_view item) {
    return std::all_of(item.begin(), item.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-' || c == u'.' || c == u'_' || c == u'@';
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

bool HoldsAtSign(std::u16string_view item) { return item.find(u'@') != std::u16string_view::npos; }

// A unit of the private use area that text does not hold and that differs
// from taken (0 for none).
char16_t UnusedUnit(std::u16string_view text, char16_t taken1 = 0, char16_t taken2 = 0) {
    char16_t unit = 0xE000;
    while (unit == taken1 || unit == taken2 || text.find(unit) != std::u16string_view::npos) ++unit;
    return unit;
}

// The checked items, and whether the whole-link form may be used for them:
// only when each is made of address characters, so that no occurrence of one
// can reach across the '<' or '>' that bound a link.
struct CheckedItems {
    // Sorted and without repeats once Close is called: a list of a million
    // occurrences of a hundred thousand addresses is held at sixteen bytes
    // per address.
    std::vector<std::u16string_view> items;
    bool allAddressText = true;

    void Add(std::u16string_view item) {
        items.push_back(item);
        allAddressText = allAddressText && IsPlainAddressText(item);
    }
    void Close() {
        std::sort(unchecked.begin(), unchecked.end());
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
        items.shrink_to_fit();
    }
    bool Contains(std::u16string_view item) const {
        return std::binary_search(items.begin(), items.end(), item);
    }

    // Items the user unchecked (sorted once Close is called): a reveal fix
    // takes every mail link, also one already coded that the scan did not
    // list, except the links to these.
    std::vector<std::u16string_view> unchecked;
    void AddUnchecked(std::u16string_view item) { unchecked.push_back(item); }
    bool Unchecked(std::u16string_view item) const {
        return std::binary_search(unchecked.begin(), unchecked.end(), item);
    }
};

// The rules of a fix: for each checked item, in list order, the link, the
// attribute and the plain pattern, each a whole-text replacement of the text
// the earlier ones left. Each form is converted once per item, so all its
// occurrences in one kind of context get the same references.
class FixRules {
public:
    // everyItemHasAtSign: each item that will be added holds an '@'; checked:
    // the items that will be added.
    FixRules(std::u16string_view text, const FixOptions& options, bool everyItemHasAtSign,
             const CheckedItems& checked)
        : text_(text),
          random_(options.random ? options.random : std::make_shared<RandomSource>()),
          core_(random_),
          deleting_(options.method == FixMethod::Delete),
          notice_(options.deletionText.empty() ? kDeletionText : options.deletionText),
          notes_(options.notes),
          reached_(options.reached),
          plainType_(WithoutScriptOnXml(PlainTypeOf(options), options)),
          lineEnd_(options.lineEnd) {
        core_.SetNotConvertHTMLTag(true);
        core_.SetConvertINQuotes(true);
        core_.SetConvertTwoByte(true);
        core_.SetInsertBRTag(true);
        core_.SetUseHexCode(options.useHexCode);
        // A style rule that selects a link by its href compares the value as
        // written (after references): percent codes would break it.
        percentCodes_ = !SelectsByHref(text);
        core_.SetPercentCodes(percentCodes_);
        core_.SetNumericReferencesOnly(options.xmlPage);
        numericOnly_ = options.xmlPage;
        const bool scriptMethod = !deleting_ && options.method == FixMethod::JavaScript &&
                                  PlainTypeOf(options) >= kEncodeScript;
        // A page read as XML has no document.write: its addresses get the
        // numeric references instead, and the caller tells the user.
        scriptBlocks_ = scriptMethod && (!options.xmlPage || plainType_ == kEncodeReveal);
        const bool scriptsForbidden = scriptBlocks_ && ForbidsInlineScripts(text);
        if (options.notes) {
            options.notes->inlineScriptsForbidden = scriptsForbidden;
            options.notes->xmlPageWithoutScripts = scriptMethod && !scriptBlocks_;
        }
        // Reveal links need their script to run: where the policy forbids
        // it, every place takes references (ClassifyAtSigns) and no key is drawn.
        revealing_ = scriptBlocks_ && plainType_ == kEncodeReveal;
        if (revealing_ && !scriptsForbidden)
            reveal_.emplace(DrawRevealKey(*random_), options.revealTexts);
        std::vector<std::uint8_t> classes = ClassifyAtSigns(text, scriptBlocks_, revealing_);
        if (scriptBlocks_ && !scriptsForbidden && (options.scriptWholeLink || revealing_) &&
            checked.allAddressText && (!checked.items.empty() || revealing_)) {
            links_ = FindWholeLinks(text, [&](std::u16string_view address) {
                return checked.Contains(address) || (revealing_ && !checked.Unchecked(address));
            });
            ReferencesInsideLinks(text, classes);
        }
        if (deleting_) KeepAtSignsInTagNames(text, classes);
        HideAtSignsLeftAlone(text, classes);
        if (deleting_) return;  // the notice is the same wherever it may stand
        atSignClasses_ = std::move(classes);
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
            // Only the item gives way to the notice: the link's scheme, an
            // attribute's name and quotes stay, so the tag stays a tag. In a
            // tag outside any value (only an item without an at sign gets
            // there) the occurrence stays as it is.
            NoteKeptInTags(item);
            // An item with an at sign is anchored there, and an at sign where
            // no notice may stand is hidden from the rules (KeepAtSignsInTagNames):
            // one form serves, and no form writes an at sign.
            auto notice = [&](std::u16string form, const std::u16string& pattern) {
                if (HoldsAtSign(item)) return std::vector<std::u16string>{std::move(form)};
                std::vector<std::u16string> byClass(kInTag, form);
                byClass.push_back(pattern);  // kInTag: a name, not a value
                byClass.push_back(pattern);  // kLeftAlone
                return byClass;
            };
            rules_.push_back(
                {linkPattern, notice(Quoted(u"href=\"mailto:", notice_), linkPattern)});
            rules_.push_back({attributePattern, notice(Quoted(u"=\"", notice_), attributePattern)});
            rules_.push_back(
                {std::u16string(item), notice(std::u16string(notice_), std::u16string(item))});
            return;
        }
        ItemForms forms = ConvertItem(core_, item, plainType_, Reveal());
        UseLineEnd(forms.plain, lineEnd_);
        const std::u16string script = WithEscapedAtSign(item, kScriptAtSign);
        const std::u16string style = WithEscapedAtSign(item, kStyleAtSign);
        // By class: shown text, script, style sheet, references only, in a
        // tag, left alone. Forms for classes no at sign of the page stands in
        // are left empty (never written). An at sign that is left alone never
        // reaches the rules (HideAtSigns); an item without one is written
        // back as it is there.
        const bool identityNeeded = !HoldsAtSign(item);
        auto byClass = [&](std::u16string_view prefix, std::u16string_view pattern,
                           const std::u16string& inTag) {
            std::vector<std::u16string> forms_;
            forms_.push_back(Quoted(prefix, forms.plain));
            forms_.push_back(IfInUse(kScriptCode, Quoted(prefix, script)));
            forms_.push_back(IfInUse(kStyleSheet, Quoted(prefix, style)));
            forms_.push_back(IfInUse(kReferencesOnly, Quoted(prefix, forms.reference)));
            forms_.push_back(IfInUse(kInTag, inTag));
            if (identityNeeded) forms_.emplace_back(pattern);
            return forms_;
        };
        const std::u16string linkPrefix = u"href=\"mailto:";
        rules_.push_back({linkPattern, byClass(linkPrefix, linkPattern, forms.link)});
        rules_.push_back(
            {attributePattern, byClass(u"=\"", attributePattern, Quoted(u"=\"", forms.reference))});
        std::vector<std::u16string> plain{
            forms.plain, IfInUse(kScriptCode, script), IfInUse(kStyleSheet, style),
            IfInUse(kReferencesOnly, forms.reference), IfInUse(kInTag, forms.reference)};
        if (identityNeeded) plain.emplace_back(item);
        rules_.push_back({std::u16string(item), std::move(plain)});
    }

    // True when every pass is anchored at an '@' and no replacement writes
    // one (as for scanned addresses): then the result can be produced
    // piece by piece, and only the contexts of the page's at signs matter.
    bool Anchored() const { return AllStepsAnchored(rules_, sequence_); }

    // True when the rules' result must pass Finish before it is the fixed
    // text: hidden at signs to give back, or links to write whole.
    bool NeedsFinishing() const { return !hidden_.empty(); }

    // The fixed text in pieces, for anchored passes; false as soon as put is.
    bool ApplyInPieces(const FixedTextSink& givenPut) {
        const FixedTextSink put = WithRevealScript(givenPut);
        if (!NeedsFinishing())
            return ReplaceAnchoredInPieces(text_, rules_, sequence_, atSignClasses_,
                                           Tracked(text_, put));
        StartFinishing();
        return ReplaceAnchoredInPieces(
            hidden_, rules_, sequence_, atSignClasses_,
            Tracked(hidden_, [&](std::u16string_view piece) { return Finish(piece, put); }));
    }

    // The fixed text in pieces for items that are all single addresses,
    // found at their at signs without adding their passes
    // (FixAddressesInPieces); links to be written whole are written as for
    // the passes. False as soon as put is.
    bool ApplyAddressesInPieces(std::span<const std::u16string_view> items, int useHexCode,
                                const FixedTextSink& givenPut) {
        const FixedTextSink put = WithRevealScript(givenPut);
        const AddressFixSettings settings{useHexCode,   plainType_, random_, percentCodes_,
                                          numericOnly_, lineEnd_,   Reveal()};
        if (!NeedsFinishing())
            return FixAddressesInPieces(text_, items, atSignClasses_, settings,
                                        Tracked(text_, put));
        StartFinishing();
        return FixAddressesInPieces(
            hidden_, items, atSignClasses_, settings,
            Tracked(hidden_, [&](std::u16string_view piece) { return Finish(piece, put); }));
    }

    // The fixed text for any passes.
    std::u16string ApplyWhole() {
        std::u16string_view work = NeedsFinishing() ? std::u16string_view(hidden_) : text_;
        std::u16string fixed;
        if (deleting_) {
            fixed = ReplaceAllInOrder(work, rules_, sequence_, ClassifyPageForDeletion(text_));
        } else {
            std::vector<std::uint8_t> classes = ClassifyPage(text_, scriptBlocks_, revealing_);
            for (const WholeLink& link : links_)
                for (std::size_t i = link.begin; i < link.end; ++i)
                    if (classes[i] == kShownText) classes[i] = kReferencesOnly;
            fixed = ReplaceAllInOrder(work, rules_, sequence_, classes);
        }
        if (!NeedsFinishing() && !reveal_) return fixed;
        std::u16string finished;
        finished.reserve(fixed.size() + fixed.size() / 2);
        const FixedTextSink put = WithRevealScript([&](std::u16string_view piece) {
            finished += piece;
            return true;
        });
        if (!NeedsFinishing()) {
            put(fixed);
            return finished;
        }
        StartFinishing();
        Finish(fixed, put);
        return finished;
    }

private:
    const RevealPage* Reveal() const { return reveal_ ? &*reveal_ : nullptr; }

    // Puts the reveal script once, in front of the first piece that holds a
    // reveal link made for an address shown as text (a whole link writes it
    // itself): it must run before anyone can act on the link.
    FixedTextSink WithRevealScript(const FixedTextSink& put) {
        if (!reveal_) return put;
        return [this, put](std::u16string_view piece) {
            if (reveal_->ScriptWritten()) return put(piece);
            static constexpr std::u16string_view kLinkStart = u"<a href=\"#\" data-reveal-mail=";
            const std::size_t at = piece.substr(0, kLinkStart.size() + 8).find(kLinkStart);
            if (at == std::u16string_view::npos) return put(piece);
            return put(piece.substr(0, at)) && put(reveal_->ScriptOnce()) && put(piece.substr(at));
        };
    }

    // The target of a whole link: its href value as the browser reads it,
    // without "mailto:" and the spaces and controls a browser drops.
    std::u16string RevealTarget(const WholeLink& link) const {
        const std::u16string decoded =
            DecodeLinkReferences(text_.substr(link.valueBegin, link.valueEnd - link.valueBegin));
        std::u16string_view value = decoded;
        while (!value.empty() && value.front() <= u' ') value.remove_prefix(1);
        while (!value.empty() && value.back() <= u' ') value.remove_suffix(1);
        if (value.size() >= 7) value.remove_prefix(7);  // FindWholeLinks took only "mailto:" values
        return std::u16string(value);
    }

    // The whole link as a reveal link: the href gives way to the payload; a
    // content that shows an address gives way to the caption (its HTML, from
    // the page as it was, comes back on the gesture); any other content
    // stays. The start tag's other attributes are the rules' (an address in
    // a title has its references). The script comes first when it is not
    // written yet.
    std::u16string RevealWholeLink(const WholeLink& link) {
        const RevealLinkTexts& texts = reveal_->Texts();
        std::u16string out = reveal_->ScriptOnce();
        const std::u16string_view written = linkText_;
        std::size_t hrefBegin = 0, hrefEnd = 0;
        bool hasHref = false;
        const HtmlAttributeVisitor firstHref = [&](const HtmlAttribute& a) {
            if (hasHref || !EqualsIgnoringAsciiCase(
                               written.substr(a.nameBegin, a.nameEnd - a.nameBegin), u"href"))
                return;
            hasHref = true;
            hrefBegin = a.nameBegin;
            hrefEnd = a.valueBegin != HtmlAttribute::kNone ? a.valueEnd + (a.quote != 0 ? 1 : 0)
                      : a.equals != HtmlAttribute::kNone   ? a.equals + 1
                                                           : a.nameEnd;
        };
        const std::size_t startEnd = ReadHtmlTag(written, 0, nullptr, &firstHref);
        if (!hasHref)
            return std::u16string(written);  // FindWholeLinks took only links with an href
        const std::u16string_view content =
            text_.substr(link.contentBegin, link.contentEnd - link.contentBegin);
        const bool showsAddress = ReadsAsAtSign(content);
        out += written.substr(0, hrefBegin);
        out += RevealAttributes(
            RevealTarget(link), showsAddress ? &content : nullptr,
            link.hasTitle ? std::u16string_view() : std::u16string_view(texts.title),
            reveal_->Key());
        out += written.substr(hrefEnd, startEnd - hrefEnd);
        if (showsAddress)
            out += EscapeRevealText(texts.caption);
        else
            out += content;
        out += text_.substr(link.contentEnd, link.end - link.contentEnd);
        AppendRevealNoScript(out, texts.noscript);
        return out;
    }

    // The at signs of the links to be written whole take the forms of the
    // places where a script block can't stand (references; the link form in
    // the href): the block that writes the link is what hides them.
    void ReferencesInsideLinks(std::u16string_view text, std::vector<std::uint8_t>& classes) const {
        auto link = links_.begin();
        std::size_t k = 0;
        for (std::size_t at = text.find(u'@');
             at != std::u16string_view::npos && link != links_.end();
             at = text.find(u'@', at + 1), ++k) {
            while (link != links_.end() && link->end <= at) ++link;
            if (link != links_.end() && link->begin <= at && classes[k] == kShownText)
                classes[k] = kReferencesOnly;
        }
    }

    // Delete method: an at sign in a tag outside any value (an attribute's or
    // the tag's name) is kept like one left alone; the items that stand
    // there are told to the user.
    void KeepAtSignsInTagNames(std::u16string_view text, std::vector<std::uint8_t>& classes) {
        const std::vector<bool> outside = AtSignsInTagOutsideValues(text);
        std::size_t k = 0;
        for (std::size_t at = text.find(u'@'); at != std::u16string_view::npos;
             at = text.find(u'@', at + 1), ++k) {
            if (!outside[k] || classes[k] == kLeftAlone) continue;
            classes[k] = kLeftAlone;
            std::size_t begin = at, end = at + 1;
            while (begin > 0 && IsAddressUnit(text[begin - 1])) --begin;
            while (end < text.size() && IsAddressUnit(text[end])) ++end;
            for (std::u16string_view address :
                 FindMailAddresses(text.substr(begin, end - begin), FileNames::kKept))
                ++keptAt_[std::u16string(address)];
        }
    }

    static bool IsAddressUnit(char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-' || c == u'.' || c == u'_';
    }

    void NoteKeptInTags(std::u16string_view item) {
        if (!notes_ || keptAt_.empty()) return;
        const auto kept = keptAt_.find(std::u16string(item));
        if (kept == keptAt_.end() || kept->second == 0) return;
        notes_->keptInTags += kept->second;
        kept->second = 0;  // an item listed twice is told once
        if (notes_->itemsKeptInTags.size() < 5) notes_->itemsKeptInTags.emplace_back(item);
    }

    // put, telling reached_ how far into source the pieces taken from it
    // reach: the work goes through the page in order.
    FixedTextSink Tracked(std::u16string_view source, FixedTextSink put) const {
        if (!reached_) return put;
        return [this, source, put = std::move(put)](std::u16string_view piece) {
            const auto address = reinterpret_cast<std::uintptr_t>(piece.data());
            const auto begin = reinterpret_cast<std::uintptr_t>(source.data());
            constexpr std::uintptr_t unit = sizeof(char16_t);
            if (address >= begin && address <= begin + unit * source.size())
                reached_((address - begin) / unit + piece.size(), source.size());
            return put(piece);
        };
    }

    void StartFinishing() {
        nextLink_ = 0;
        inLink_ = false;
        linkText_.clear();
    }

    // Takes the next piece of the rules' result: gives back hidden at signs,
    // and gathers each link to be written whole (between its marks) and
    // writes it as one script block.
    bool Finish(std::u16string_view piece, const FixedTextSink& put) {
        while (!piece.empty()) {
            if (inLink_) {
                const std::size_t close = piece.find(closeMark_);
                if (close == std::u16string_view::npos) {
                    linkText_ += piece;
                    return true;
                }
                linkText_ += piece.substr(0, close);
                linkText_ += u'>';
                piece.remove_prefix(close + 1);
                inLink_ = false;
                if (!put(WholeLinkBlock())) return false;
                continue;
            }
            const std::size_t open = piece.find(openMark_);
            const std::u16string_view before = piece.substr(0, open);
            if (before.find(hider_) == std::u16string_view::npos) {
                if (!before.empty() && !put(before)) return false;
            } else {
                buffer_.assign(before);
                std::replace(buffer_.begin(), buffer_.end(), hider_, u'@');
                if (!put(buffer_)) return false;
            }
            if (open == std::u16string_view::npos) return true;
            piece.remove_prefix(open + 1);
            inLink_ = true;
            linkText_.assign(1, u'<');
        }
        return true;
    }

    // Whether a reader of references or percent codes finds an at sign in
    // the link's content ("pre.coded&#64;example.org"): such content can't
    // be the fallback for browsers without scripts.
    static bool ReadsAsAtSign(std::u16string_view content) {
        const std::u16string decoded = DecodeLinkReferences(content);
        if (decoded.find(u'@') != std::u16string::npos) return true;
        for (std::size_t i = decoded.find(u'%'); i != std::u16string::npos;
             i = decoded.find(u'%', i + 1))
            if (i + 2 < decoded.size() && decoded[i + 1] == u'4' && decoded[i + 2] == u'0')
                return true;
        return false;
    }

    // The script block that writes the gathered link, each at sign of it on
    // another line than the text before or after it, so that no line holds
    // an address even read through references and percent codes. Browsers
    // without scripts show the link's content instead, when no reader finds
    // an at sign in it: there the address would stand readable.
    std::u16string WholeLinkBlock() {
        const WholeLink& link = links_[nextLink_++];
        if (reveal_) return RevealWholeLink(link);
        std::u16string block = BuildScriptBlock(linkText_, *random_, AtSignCuts(linkText_));
        UseLineEnd(block, lineEnd_);
        const std::u16string_view content =
            text_.substr(link.contentBegin, link.contentEnd - link.contentBegin);
        const bool shows = content.find_first_not_of(u" \t\r\n\f") != std::u16string_view::npos;
        if (shows && !ReadsAsAtSign(content)) {
            // No line break around it: in running text it would show as a space.
            block += u"<noscript>";
            block += content;
            block += u"</noscript>";
        }
        return block;
    }

    // An at sign where the page's bytes must stay (text used as written, the
    // page's own data, a context not known for sure) is hidden from the rules
    // behind a unit the page does not hold, so that no pattern anchored there
    // matches, and given back in the result. Costs a copy of the page only
    // when it holds such an at sign.
    //
    // The links to be written whole are marked in the same copy: their first
    // '<' and last '>' become two other such units, which no item holds.
    void HideAtSignsLeftAlone(std::u16string_view text, std::vector<std::uint8_t>& classes) {
        const bool hiding = std::find(classes.begin(), classes.end(), kLeftAlone) != classes.end();
        if (!hiding && links_.empty()) return;
        hider_ = UnusedUnit(text);
        hidden_.assign(text);
        if (hiding) {
            std::size_t k = 0;
            for (char16_t& c : hidden_) {
                if (c != u'@') continue;
                if (classes[k++] == kLeftAlone) c = hider_;
            }
            std::erase(classes, kLeftAlone);
        }
        if (links_.empty()) return;
        openMark_ = UnusedUnit(text, hider_);
        closeMark_ = UnusedUnit(text, hider_, openMark_);
        for (const WholeLink& link : links_) {
            hidden_[link.begin] = openMark_;
            hidden_[link.end - 1] = closeMark_;
        }
    }

    std::u16string_view text_;
    // The page with its left-alone at signs hidden and its whole links
    // marked, when it has any.
    std::u16string hidden_;
    char16_t hider_ = 0;
    char16_t openMark_ = 0;
    char16_t closeMark_ = 0;
    std::vector<WholeLink> links_;
    std::size_t nextLink_ = 0;
    bool inLink_ = false;
    std::u16string linkText_;
    std::u16string buffer_;

    std::u16string IfInUse(std::uint8_t cls, std::u16string form) const {
        return (classesInUse_ >> cls) & 1 ? std::move(form) : std::u16string();
    }

    std::shared_ptr<RandomSource> random_;
    TessaronCore core_;
    const bool deleting_;
    const std::u16string_view notice_;
    FixNotes* const notes_;
    const std::function<void(std::size_t, std::size_t)> reached_;
    // Delete method: the addresses kept in tag names, with their count.
    std::unordered_map<std::u16string, int> keptAt_;
    bool scriptBlocks_ = false;         // plain occurrences become script blocks
    bool revealing_ = false;            // ... or links revealed on a gesture
    std::optional<RevealPage> reveal_;  // the page's key and texts, where its script may run
    bool percentCodes_ = true;
    bool numericOnly_ = false;
    const int plainType_;
    const std::u16string lineEnd_;
    std::vector<std::uint8_t> atSignClasses_;  // empty for the delete method
    unsigned classesInUse_ = ~0u;
    std::vector<ReplacementRule> rules_;
    std::vector<std::uint32_t> sequence_;
    std::unordered_map<std::u16string_view, std::uint32_t> firstRuleOf_;
};

}  // namespace

namespace {

// Items that are all single addresses (every scanned list) are fixed at
// their at signs without building three passes per item.
bool FixesAddressesAlone(const FixOptions& options, bool allSingleAddresses) {
    return options.method != FixMethod::Delete && allSingleAddresses;
}

bool Cancelled(const FixOptions& options) {
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

// Whether a mail link may be written whole by one script block (see FixOptions).
bool WholeLinksPossible(const FixOptions& options) {
    return (options.scriptWholeLink || PlainTypeOf(options) == kEncodeReveal) &&
           options.method == FixMethod::JavaScript && PlainTypeOf(options) >= kEncodeScript;
}
}  // namespace

namespace {

// Whether the fix writes reveal links: then what a harvester could still read
// gets a break after the fix (BreakReadableAddresses).
bool Reveals(const FixOptions& options) {
    return options.method == FixMethod::JavaScript &&
           WithoutScriptOnXml(PlainTypeOf(options), options) == kEncodeReveal;
}

// The fixed page with what harvesters still read broken where that changes
// nothing a browser shows; the addresses the user unchecked (sorted) stay.
std::u16string WithReadableBroken(std::u16string fixed, const FixOptions& options,
                                  std::span<const std::u16string_view> unchecked = {}) {
    if (!Reveals(options) || Cancelled(options)) return fixed;
    ReadableBreaks breaks;
    std::u16string broken =
        BreakReadableAddresses(std::move(fixed), &breaks, [&](std::u16string_view address) {
            return std::binary_search(unchecked.begin(), unchecked.end(), address);
        });
    if (options.notes) options.notes->readableKept = static_cast<int>(breaks.kept);
    return broken;
}

std::u16string FixTextUnbroken(std::u16string_view text, const std::vector<FixItem>& items,
                               const FixOptions& options, const FixProgress& progress);
bool FixTextInPiecesUnbroken(std::u16string_view text, std::span<const std::u16string_view> items,
                             const FixOptions& options, const FixedTextSink& put);

}  // namespace

std::u16string FixText(std::u16string_view text, const std::vector<FixItem>& items,
                       const FixOptions& options, const FixProgress& progress) {
    std::vector<std::u16string_view> unchecked;
    for (const FixItem& item : items)
        if (!item.checked) unchecked.push_back(item.text);
    std::sort(unchecked.begin(), unchecked.end());
    return WithReadableBroken(FixTextUnbroken(text, items, options, progress), options, unchecked);
}

namespace {

std::u16string FixTextUnbroken(std::u16string_view text, const std::vector<FixItem>& items,
                               const FixOptions& options, const FixProgress& progress) {
    const bool allSingleAddresses = std::all_of(
        items.begin(), items.end(),
        [](const FixItem& item) { return !item.checked || IsSingleAddress(item.text); });
    const bool everyItemHasAtSign =
        std::all_of(items.begin(), items.end(),
                    [](const FixItem& item) { return !item.checked || HoldsAtSign(item.text); });
    CheckedItems checked;
    if (WholeLinksPossible(options)) {
        for (const FixItem& item : items) {
            if (item.checked)
                checked.Add(item.text);
            else
                checked.AddUnchecked(item.text);
        }
    }
    checked.Close();
    FixRules rules(text, options, everyItemHasAtSign, checked);
    if (FixesAddressesAlone(options, allSingleAddresses)) {
        std::vector<std::u16string_view> views;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].checked) continue;
            if (progress) progress(i, items[i].text);
            views.push_back(items[i].text);
        }
        std::u16string fixed;
        fixed.reserve(text.size() + text.size() / 2);
        rules.ApplyAddressesInPieces(views, options.useHexCode, [&](std::u16string_view piece) {
            fixed += piece;
            return !Cancelled(options);
        });
        return fixed;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].checked) continue;
        if (Cancelled(options)) return {};
        if (progress) progress(i, items[i].text);
        rules.Add(items[i].text);
    }
    if (!rules.Anchored()) return rules.ApplyWhole();
    if (rules.NeedsFinishing()) {
        std::u16string fixed;
        fixed.reserve(text.size() + text.size() / 2);
        rules.ApplyInPieces([&](std::u16string_view piece) {
            fixed += piece;
            return !Cancelled(options);
        });
        return fixed;
    }
    // The pieces point into the text and the rules, which outlive them; the
    // result is then built at its exact size.
    std::vector<std::u16string_view> pieces;
    std::size_t size = 0;
    rules.ApplyInPieces([&](std::u16string_view piece) {
        pieces.push_back(piece);
        size += piece.size();
        return !Cancelled(options);
    });
    std::u16string fixed;
    fixed.reserve(size);
    for (std::u16string_view piece : pieces) fixed += piece;
    return fixed;
}

}  // namespace

bool FixTextInPieces(std::u16string_view text, std::span<const std::u16string_view> items,
                     const FixOptions& options, const FixedTextSink& put) {
    if (!Reveals(options)) return FixTextInPiecesUnbroken(text, items, options, put);
    // The breaks need the whole fixed page: where an address stands is only
    // known from the markup before it.
    std::u16string fixed;
    fixed.reserve(text.size() + text.size() / 2);
    FixTextInPiecesUnbroken(text, items, options, [&](std::u16string_view piece) {
        fixed += piece;
        return true;
    });
    return PutInPieces(WithReadableBroken(std::move(fixed), options), put);
}

namespace {

bool FixTextInPiecesUnbroken(std::u16string_view text, std::span<const std::u16string_view> items,
                             const FixOptions& options, const FixedTextSink& put) {
    const bool addressesAlone =
        FixesAddressesAlone(options, std::all_of(items.begin(), items.end(), IsSingleAddress));
    CheckedItems checked;
    if (WholeLinksPossible(options))
        for (std::u16string_view item : items) checked.Add(item);
    checked.Close();
    FixRules rules(text, options, std::all_of(items.begin(), items.end(), HoldsAtSign), checked);
    if (addressesAlone) return rules.ApplyAddressesInPieces(items, options.useHexCode, put);
    rules.Reserve(items.size());
    for (std::u16string_view item : items) rules.Add(item);
    if (rules.Anchored()) return rules.ApplyInPieces(put);
    return PutInPieces(rules.ApplyWhole(), put);
}

}  // namespace

std::vector<std::u16string_view> AddressesLeftAlone(std::u16string_view text) {
    std::vector<std::u16string_view> left;
    const std::vector<std::uint8_t> classes = ClassifyAtSigns(text, false);
    if (std::find(classes.begin(), classes.end(), kLeftAlone) == classes.end()) return left;
    // Each address holds exactly one at sign of text; count the at signs
    // before it to find its class.
    std::size_t atSign = 0, counted = 0;
    for (const std::u16string_view address : FindMailAddresses(text)) {
        const auto at = static_cast<std::size_t>(address.data() - text.data()) + address.find(u'@');
        for (; counted < at; ++counted)
            if (text[counted] == u'@') ++atSign;
        if (classes[atSign] == kLeftAlone) left.push_back(address);
    }
    return left;
}

}  // namespace glyphveil
