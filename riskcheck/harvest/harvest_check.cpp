// SPDX-License-Identifier: MIT
#include "riskcheck/harvest/harvest_check.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "frame/page_file.h"
#include "html/html_lexer.h"
#include "html/page_policy.h"
#include "html/html_tag.h"
#include "engine/reveal_link.h"

namespace glyphveil {

int HarvestReport::ReadableUpTo(int level) const {
    return static_cast<int>(std::count_if(
        findings.begin(), findings.end(),
        [level](const HarvestFinding& f) { return static_cast<int>(f.weakest) <= level; }));
}

namespace {

constexpr char16_t kOther = u'\uFFFD';  // a character no address holds

// Named references that decode to a character an address pattern reads; every
// other name decodes to something that ends an address, as does the name
// itself when left alone, since it is closed by ';'.
const std::unordered_map<std::u16string_view, std::u16string_view>& AddressNames() {
    static const std::unordered_map<std::u16string_view, std::u16string_view> names{
        {u"commat;", u"@"}, {u"period;", u"."}, {u"lowbar;", u"_"}, {u"UnderBar;", u"_"},
        {u"percnt;", u"%"}, {u"plus;", u"+"},   {u"fjlig;", u"fj"},
    };
    return names;
}

// The names that are also references without ';' (their values end an
// address): a harvester decodes "&amp" and "&copyab@cd.com" as well.
const std::unordered_set<std::u16string_view>& LegacyNames() {
    static const std::unordered_set<std::u16string_view> names{
        u"AElig",  u"AMP",    u"Aacute", u"Acirc",  u"Agrave", u"Aring",  u"Atilde", u"Auml",
        u"COPY",   u"Ccedil", u"ETH",    u"Eacute", u"Ecirc",  u"Egrave", u"Euml",   u"GT",
        u"Iacute", u"Icirc",  u"Igrave", u"Iuml",   u"LT",     u"Ntilde", u"Oacute", u"Ocirc",
        u"Ograve", u"Oslash", u"Otilde", u"Ouml",   u"QUOT",   u"REG",    u"THORN",  u"Uacute",
        u"Ucirc",  u"Ugrave", u"Uuml",   u"Yacute", u"aacute", u"acirc",  u"acute",  u"aelig",
        u"agrave", u"amp",    u"aring",  u"atilde", u"auml",   u"brvbar", u"ccedil", u"cedil",
        u"cent",   u"copy",   u"curren", u"deg",    u"divide", u"eacute", u"ecirc",  u"egrave",
        u"eth",    u"euml",   u"frac12", u"frac14", u"frac34", u"gt",     u"iacute", u"icirc",
        u"iexcl",  u"igrave", u"iquest", u"iuml",   u"laquo",  u"lt",     u"macr",   u"micro",
        u"middot", u"nbsp",   u"not",    u"ntilde", u"oacute", u"ocirc",  u"ograve", u"ordf",
        u"ordm",   u"oslash", u"otilde", u"ouml",   u"para",   u"plusmn", u"pound",  u"quot",
        u"raquo",  u"reg",    u"sect",   u"shy",    u"sup1",   u"sup2",   u"sup3",   u"szlig",
        u"thorn",  u"times",  u"uacute", u"ucirc",  u"ugrave", u"uml",    u"uuml",   u"yacute",
        u"yen",    u"yuml"};
    return names;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
int HexValue(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// What a numeric reference decodes to: empty for the code points a
// harvester's library drops, kOther for those it replaces.
std::u16string NumericValue(std::uint32_t value) {
    if (value == 0 || (value >= 0x80 && value <= 0x9F)) return {kOther};
    if (value == 0x0D) return {u'\r'};
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return {kOther};
    if ((value >= 0x1 && value <= 0x8) || value == 0xB || (value >= 0xE && value <= 0x1F) ||
        value == 0x7F || (value >= 0xFDD0 && value <= 0xFDEF) || (value & 0xFFFE) == 0xFFFE)
        return {};
    if (value > 0xFFFF) return {kOther};
    return {static_cast<char16_t>(value)};
}

bool EndsName(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u' ' || c == u'<' || c == u'&' ||
           c == u'#' || c == u';';
}

void Emit(DecodedText& out, std::u16string_view units, std::uint32_t source) {
    out.text.append(units);
    out.source.insert(out.source.end(), units.size(), source);
}

// Decodes the reference at text[i] == '&'; returns its length, or 0 when
// nothing there is a reference.
std::size_t DecodeReferenceAt(std::u16string_view text, std::size_t i, std::uint32_t source,
                              DecodedText& out) {
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == u'#') {
        ++j;
        const bool hex = j < text.size() && (text[j] == u'x' || text[j] == u'X');
        if (hex) ++j;
        const std::size_t digits = j;
        std::uint32_t value = 0;
        while (j < text.size() && (hex ? HexValue(text[j]) >= 0 : IsDigit(text[j]))) {
            const std::uint32_t next =
                value * (hex ? 16 : 10) + static_cast<std::uint32_t>(HexValue(text[j]));
            value = std::min<std::uint32_t>(next, 0x110000);
            ++j;
        }
        if (j == digits) return 0;
        if (j < text.size() && text[j] == u';') ++j;
        Emit(out, NumericValue(value), source);
        return j - i;
    }
    std::size_t end = j;
    while (end < text.size() && end - j < 32 && !EndsName(text[end])) ++end;
    if (end == j) return 0;
    std::u16string_view name = text.substr(j, end - j);
    const bool semicolon = end < text.size() && text[end] == u';';
    if (semicolon) {
        const std::u16string_view withSemicolon = text.substr(j, end - j + 1);
        if (const auto found = AddressNames().find(withSemicolon); found != AddressNames().end()) {
            Emit(out, found->second, source);
            return end + 1 - i;
        }
    }
    if (LegacyNames().count(name)) {
        Emit(out, std::u16string_view(&kOther, 1), source);
        return end + (semicolon ? 1 : 0) - i;
    }
    // The longest legacy name at the front, the rest as written.
    for (std::size_t x = name.size() - 1 + (semicolon ? 1 : 0); x >= 2; --x) {
        if (x >= name.size()) continue;
        if (LegacyNames().count(name.substr(0, x))) {
            Emit(out, std::u16string_view(&kOther, 1), source);
            return 1 + x;
        }
    }
    return 0;
}

DecodedText WithOwnOffsets(std::u16string_view text, std::size_t firstOffset = 0) {
    DecodedText out;
    out.text.assign(text);
    out.source.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out.source[i] = static_cast<std::uint32_t>(firstOffset + i);
    return out;
}

// The decoders work in place: what a reference or a percent code decodes to
// is never longer than what it is written with, so the decoded units go over
// what has been read already and a page is never held twice.
void DecodeReferencesInPlace(DecodedText& t) {
    std::u16string& text = t.text;
    std::vector<std::uint32_t>& source = t.source;
    DecodedText one;
    std::size_t w = 0;
    for (std::size_t r = 0; r < text.size();) {
        if (text[r] == u'&') {
            one.text.clear();
            one.source.clear();
            if (const std::size_t length = DecodeReferenceAt(text, r, source[r], one)) {
                for (std::size_t k = 0; k < one.text.size(); ++k, ++w) {
                    text[w] = one.text[k];
                    source[w] = one.source[k];
                }
                r += length;
                continue;
            }
        }
        text[w] = text[r];
        source[w] = source[r];
        ++w;
        ++r;
    }
    text.resize(w);
    source.resize(w);
}

void DecodePercentCodesInPlace(DecodedText& t) {
    std::u16string& text = t.text;
    std::vector<std::uint32_t>& source = t.source;
    std::size_t w = 0;
    for (std::size_t r = 0; r < text.size(); ++w) {
        source[w] = source[r];
        if (text[r] == u'%' && r + 2 < text.size() && HexValue(text[r + 1]) >= 0 &&
            HexValue(text[r + 2]) >= 0) {
            const int value = HexValue(text[r + 1]) * 16 + HexValue(text[r + 2]);
            text[w] = value < 0x80 ? static_cast<char16_t>(value) : kOther;
            r += 3;
        } else {
            text[w] = text[r];
            ++r;
        }
    }
    text.resize(w);
    source.resize(w);
}

// True when the start tag at page[begin] is a script element a browser runs.
bool RunsScript(std::u16string_view page, std::size_t begin) {
    HtmlTag tag;
    bool runs = true;
    bool typeSeen = false;
    bool languageSeen = false;
    std::u16string_view language;
    const HtmlAttributeVisitor visit = [&](const HtmlAttribute& attribute) {
        const std::u16string_view name =
            page.substr(attribute.nameBegin, attribute.nameEnd - attribute.nameBegin);
        const std::u16string_view value =
            attribute.valueBegin == HtmlAttribute::kNone
                ? std::u16string_view()
                : page.substr(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin);
        if (!typeSeen && EqualsIgnoringAsciiCase(name, u"type")) {
            typeSeen = true;
            runs = IsJavaScriptType(value);
        } else if (!languageSeen && EqualsIgnoringAsciiCase(name, u"language")) {
            languageSeen = true;
            language = value;
        }
    };
    ReadHtmlTag(page, begin, &tag, &visit);
    if (!typeSeen && languageSeen && !language.empty()) {
        // A language attribute counts only without a type: "javascript" and kin.
        std::u16string type = u"text/";
        type.append(language);
        runs = IsJavaScriptType(type);
    }
    return runs;
}

// Reads one string literal at code[i] (a quote); appends its value.
std::size_t ReadStringLiteral(std::u16string_view code, std::size_t i, std::uint32_t codeOffset,
                              DecodedText& out) {
    const char16_t quote = code[i];
    std::size_t j = i + 1;
    while (j < code.size() && code[j] != quote) {
        const auto source = static_cast<std::uint32_t>(codeOffset + j);
        if (code[j] == u'\n' || code[j] == u'\r') return j;  // unterminated: the script fails there
        if (code[j] != u'\\' || j + 1 >= code.size()) {
            Emit(out, code.substr(j, 1), source);
            ++j;
            continue;
        }
        const char16_t e = code[j + 1];
        j += 2;
        auto hexRun = [&](std::size_t count) -> long {
            long v = 0;
            for (std::size_t k = 0; k < count; ++k) {
                if (j + k >= code.size() || HexValue(code[j + k]) < 0) return -1;
                v = v * 16 + HexValue(code[j + k]);
            }
            return v;
        };
        switch (e) {
            case u'n':
                Emit(out, u"\n", source);
                break;
            case u'r':
                Emit(out, u"\r", source);
                break;
            case u't':
                Emit(out, u"\t", source);
                break;
            case u'b':
                Emit(out, u"\b", source);
                break;
            case u'f':
                Emit(out, u"\f", source);
                break;
            case u'v':
                Emit(out, u"\v", source);
                break;
            case u'0':
                Emit(out, std::u16string_view(u"\0", 1), source);
                break;
            case u'\r':
                if (j < code.size() && code[j] == u'\n') ++j;
                break;
            case u'\n':
                break;
            case u'x': {
                const long v = hexRun(2);
                if (v < 0) return j;
                Emit(out, std::u16string(1, static_cast<char16_t>(v)), source);
                j += 2;
                break;
            }
            case u'u': {
                if (j < code.size() && code[j] == u'{') {
                    const std::size_t close = code.find(u'}', j);
                    if (close == std::u16string_view::npos) return j;
                    long v = 0;
                    for (std::size_t k = j + 1; k < close; ++k)
                        v = std::min(v * 16 + std::max(HexValue(code[k]), 0), 0x110000L);
                    Emit(out,
                         v > 0xFFFF ? std::u16string(1, kOther)
                                    : std::u16string(1, static_cast<char16_t>(v)),
                         source);
                    j = close + 1;
                } else {
                    const long v = hexRun(4);
                    if (v < 0) return j;
                    Emit(out, std::u16string(1, static_cast<char16_t>(v)), source);
                    j += 4;
                }
                break;
            }
            default:
                Emit(out, std::u16string(1, e), source);
                break;
        }
    }
    return j < code.size() ? j + 1 : j;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// What a script-running reader can get from a script: the strings its
// document.write / writeln calls are given where the argument is a sum of
// string literals (what generated script blocks and hand-written ones use),
// one stream across calls as the browser parses it; and every other string
// literal on its own, set off by a character no address holds, since a
// script may show any string it holds. Comments are skipped.
void CollectScriptStrings(std::u16string_view code, std::uint32_t codeOffset, DecodedText& out,
                          DecodedText& literals) {
    static constexpr std::u16string_view kCall = u"document.write";
    const auto separate = [&](std::size_t at) {
        Emit(literals, std::u16string_view(&kOther, 1),
             codeOffset + static_cast<std::uint32_t>(at));
    };
    std::size_t i = 0;
    while (i < code.size()) {
        const char16_t c = code[i];
        if (c == u'/' && i + 1 < code.size() && code[i + 1] == u'/') {
            const std::size_t eol = code.find_first_of(u"\r\n", i);
            i = eol == std::u16string_view::npos ? code.size() : eol;
        } else if (c == u'/' && i + 1 < code.size() && code[i + 1] == u'*') {
            const std::size_t close = code.find(u"*/", i + 2);
            i = close == std::u16string_view::npos ? code.size() : close + 2;
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            separate(i);
            i = ReadStringLiteral(code, i, codeOffset, literals);
            separate(i);
        } else if (code.substr(i, kCall.size()) == kCall) {
            std::size_t j = i + kCall.size();
            const bool writeln = code.substr(j, 2) == u"ln";
            if (writeln) j += 2;
            while (j < code.size() && IsSpace(code[j])) ++j;
            if (j >= code.size() || code[j] != u'(') {
                i = j;
                continue;
            }
            ++j;
            DecodedText written;
            bool complete = false;
            for (;;) {
                while (j < code.size() && IsSpace(code[j])) ++j;
                if (j >= code.size() || (code[j] != u'"' && code[j] != u'\'')) break;
                j = ReadStringLiteral(code, j, codeOffset, written);
                while (j < code.size() && IsSpace(code[j])) ++j;
                if (j < code.size() && code[j] == u'+') {
                    ++j;
                    continue;
                }
                complete = j < code.size() && code[j] == u')';
                break;
            }
            if (!complete) {
                // Read the literals one by one instead.
                i += kCall.size();
                continue;
            }
            out.text.append(written.text);
            out.source.insert(out.source.end(), written.source.begin(), written.source.end());
            if (writeln) Emit(out, u"\n", codeOffset + static_cast<std::uint32_t>(j));
            i = j + 1;
        } else {
            ++i;
        }
    }
}

}  // namespace

DecodedText DecodeCharacterReferences(std::u16string_view text) {
    DecodedText out = WithOwnOffsets(text);
    DecodeReferencesInPlace(out);
    return out;
}

DecodedText DecodePercentCodes(const DecodedText& in) {
    DecodedText out = in;
    DecodePercentCodesInPlace(out);
    return out;
}

std::u16string DecodePercentCodes(std::u16string_view text) {
    DecodedText decoded = WithOwnOffsets(text);
    DecodePercentCodesInPlace(decoded);
    return std::move(decoded.text);
}

namespace {

// Units before which a page may be cut into pieces that are decoded and
// matched one by one with the same outcome as the whole page: a unit that no
// address holds and that is neither a percent code's digit nor one of "@&#;"
// ends every reference, percent code and address before it (a reference name
// running over it is read as its longest legacy prefix either way) and
// decodes as itself.
bool IsCut(char16_t c) {
    const bool addressUnit = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                             (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'%' ||
                             c == u'+' || c == u'-';
    return !addressUnit && c != u'@' && c != u'&' && c != u'#' && c != u';';
}

// Pieces of about this many units keep the decoders' buffers small whatever
// the size of the page.
constexpr std::size_t kPieceUnits = std::size_t{1} << 16;

// Decodes a stream of units (each with the page offset it comes from) piece
// by piece, as a harvester that decodes references and then percent codes
// reads it, and hands every address match to onMatch(decoded, begin, end).
// Holds at most one piece beyond the last cut point.
class StreamedHarvester {
public:
    using OnMatch = std::function<void(const DecodedText&, std::size_t, std::size_t)>;
    explicit StreamedHarvester(OnMatch onMatch) : onMatch_(std::move(onMatch)) {}

    DecodedText& Buffer() { return buffer_; }

    // Decodes what lies before the last cut point once the buffer is a piece
    // long. Only what came since the last look is searched for a cut point:
    // the rest held none but its first unit.
    void Settle() {
        const std::size_t size = buffer_.text.size();
        if (size < kPieceUnits) return;
        const std::size_t floor = std::max<std::size_t>(looked_, 1);
        std::size_t cut = size;
        while (cut > floor && !IsCut(buffer_.text[cut - 1])) --cut;
        looked_ = size;
        if (cut > floor) Decode(cut - 1);
    }
    void Finish() { Decode(buffer_.text.size()); }

private:
    void Decode(std::size_t units) {
        DecodedText rest;
        rest.text.assign(buffer_.text, units);
        rest.source.assign(buffer_.source.begin() + static_cast<std::ptrdiff_t>(units),
                           buffer_.source.end());
        buffer_.text.resize(units);
        buffer_.source.resize(units);
        DecodeReferencesInPlace(buffer_);
        DecodePercentCodesInPlace(buffer_);
        ForEachHarvestedAddress(buffer_.text, [&](std::size_t begin, std::size_t end) {
            onMatch_(buffer_, begin, end);
        });
        buffer_ = std::move(rest);
        looked_ = buffer_.text.size();
    }

    OnMatch onMatch_;
    DecodedText buffer_;
    std::size_t looked_ = 0;  // buffer_ holds no cut point in [1, looked_)
};

// The page as a browser that runs its scripts shows it, streamed into shown:
// every script element (tags and code) gives way to what its document.write /
// writeln calls write (from the string literals they are given) when it runs.
// Every other string literal of a running script goes to literals, each set
// off by U+FFFD, as a script may show any string it holds. scripts gets the
// script elements (begin, end) in page order as they close; *openScript the
// start of the one open while a piece is decoded (npos when none).
void StreamPageWithScriptsRun(std::u16string_view page, StreamedHarvester& shown,
                              StreamedHarvester& literals,
                              std::vector<std::pair<std::size_t, std::size_t>>& scripts,
                              std::size_t* openScript) {
    HtmlLexer lexer(page);
    HtmlSpan span;
    bool runs = false;
    *openScript = std::u16string_view::npos;
    while (lexer.Next(span)) {
        const bool inScript = *openScript != std::u16string_view::npos;
        if (span.context == HtmlContext::Tag) {
            HtmlTag tag;
            ReadHtmlTag(page, span.begin, &tag);
            const bool script = EqualsIgnoringAsciiCase(
                page.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin), u"script");
            if (script && !tag.endTag && !inScript) {
                runs = RunsScript(page, span.begin);
                *openScript = span.begin;
                continue;
            }
            if (script && tag.endTag && inScript) {
                scripts.emplace_back(*openScript, span.end);
                *openScript = std::u16string_view::npos;
                continue;
            }
        }
        if (inScript) {
            // A script element shows nothing itself; a running one shows what it writes, in its
            // place.
            if (runs && span.context == HtmlContext::Script) {
                CollectScriptStrings(page.substr(span.begin, span.end - span.begin),
                                     static_cast<std::uint32_t>(span.begin), shown.Buffer(),
                                     literals.Buffer());
                shown.Settle();
                literals.Settle();
            }
            continue;
        }
        // A comment is no node of the shown text: the text on its two sides
        // reads as one.
        if (span.context == HtmlContext::Comment) continue;
        DecodedText& out = shown.Buffer();
        out.text.append(page.substr(span.begin, span.end - span.begin));
        for (std::size_t i = span.begin; i < span.end; ++i)
            out.source.push_back(static_cast<std::uint32_t>(i));
        shown.Settle();
    }
    shown.Finish();
    if (*openScript != std::u16string_view::npos) scripts.emplace_back(*openScript, page.size());
    *openScript = std::u16string_view::npos;
    literals.Finish();
}

// Every distinct address once, with the weakest harvester that reads it and
// the first place where that one does.
// The findings stand in a deque, which never moves them, so the index can
// name each address by a view of the finding's own copy.
class FindingTable {
public:
    // False when the address was known already.
    bool Add(std::u16string_view address, std::size_t offset, HarvesterClass cls) {
        if (const auto it = index_.find(address); it != index_.end()) {
            HarvestFinding& known = findings_[it->second];
            if (cls < known.weakest || (cls == known.weakest && offset < known.offset)) {
                known.weakest = cls;
                known.offset = offset;
            }
            return false;
        }
        HarvestFinding& finding = findings_.emplace_back();
        finding.address.assign(address);
        finding.offset = offset;
        finding.weakest = cls;
        index_.emplace(finding.address, findings_.size() - 1);
        return true;
    }
    bool Knows(std::u16string_view address) const { return index_.count(address) != 0; }

    // Page order, script-only findings last.
    std::vector<HarvestFinding> Take() {
        std::vector<std::uint32_t> order(findings_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
            const HarvestFinding& a = findings_[x];
            const HarvestFinding& b = findings_[y];
            // Readable ones in page order, then each later class in the order found.
            const int aRank =
                a.weakest >= HarvesterClass::ScriptOnly ? static_cast<int>(a.weakest) : 0;
            const int bRank =
                b.weakest >= HarvesterClass::ScriptOnly ? static_cast<int>(b.weakest) : 0;
            return aRank != bRank ? aRank < bRank : aRank == 0 && a.offset < b.offset;
        });
        index_ = {};
        std::vector<HarvestFinding> sorted;
        sorted.reserve(order.size());
        for (const std::uint32_t i : order) sorted.push_back(std::move(findings_[i]));
        findings_.clear();
        return sorted;
    }

private:
    std::unordered_map<std::u16string_view, std::size_t> index_;
    std::deque<HarvestFinding> findings_;
};

// Line, column and whether in page code for every finding, in one walk over the page.
void Place(std::u16string_view page, int firstLine, std::vector<HarvestFinding>& findings) {
    std::vector<HarvestFinding*> byOffset;
    byOffset.reserve(findings.size());
    for (HarvestFinding& f : findings) byOffset.push_back(&f);
    std::stable_sort(
        byOffset.begin(), byOffset.end(),
        [](const HarvestFinding* a, const HarvestFinding* b) { return a->offset < b->offset; });
    HtmlLexer lexer(page);
    HtmlSpan span{0, 0, HtmlContext::Text};
    bool more = true;
    int line = firstLine;
    std::size_t lineStart = 0;
    std::size_t walked = 0;
    for (HarvestFinding* f : byOffset) {
        for (; walked < f->offset && walked < page.size(); ++walked) {
            const char16_t c = page[walked];
            if (c == u'\n' ||
                (c == u'\r' && !(walked + 1 < page.size() && page[walked + 1] == u'\n'))) {
                ++line;
                lineStart = walked + 1;
            }
        }
        f->line = line;
        f->column = static_cast<int>(f->offset - lineStart) + 1;
        while (more && span.end <= f->offset) more = lexer.Next(span);
        const HtmlContext context =
            more && span.begin <= f->offset ? span.context : HtmlContext::Text;
        f->inPageCode = context == HtmlContext::Script || context == HtmlContext::Style ||
                        context == HtmlContext::PageCode;
    }
}

// Calls found(address, offset) for every address in the reveal links'
// payloads: each link is decoded with the keys of the reveal scripts before
// it (a page may hold the output of several conversions), its target and
// its hidden content read as a browser shows them.
template <class Found>
void ForEachRevealedAddress(std::u16string_view page, Found&& found) {
    if (page.find(kRevealMailAttribute) == std::u16string_view::npos) return;
    std::vector<RevealKey> keys;
    std::vector<std::pair<std::u16string_view, std::size_t>> payloads;
    const HtmlAttributeVisitor visit = [&](const HtmlAttribute& a) {
        if (a.valueBegin == HtmlAttribute::kNone) return;
        const std::u16string_view name = page.substr(a.nameBegin, a.nameEnd - a.nameBegin);
        const std::u16string_view value = page.substr(a.valueBegin, a.valueEnd - a.valueBegin);
        if (EqualsIgnoringAsciiCase(name, kRevealKeyAttribute)) {
            if (const std::optional<RevealKey> key = ParseRevealKey(value)) keys.push_back(*key);
        } else if (EqualsIgnoringAsciiCase(name, kRevealMailAttribute) ||
                   EqualsIgnoringAsciiCase(name, kRevealTextAttribute)) {
            payloads.emplace_back(value, a.valueBegin);
        }
    };
    HtmlLexer lexer(page);
    HtmlSpan span;
    while (lexer.Next(span)) {
        if (span.context != HtmlContext::Tag) continue;
        payloads.clear();
        ReadHtmlTag(page, span.begin, nullptr, &visit);
        for (const auto& [payload, offset] : payloads) {
            for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
                const std::optional<std::u16string> decoded = DecodeRevealPayload(payload, *key);
                if (!decoded) continue;
                // A link coded already ("info%40...") reaches the mail
                // program with its percent codes decoded.
                DecodedText shown = WithOwnOffsets(DecodeLinkReferences(*decoded));
                DecodePercentCodesInPlace(shown);
                ForEachHarvestedAddress(shown.text, [&](std::size_t b, std::size_t e) {
                    found(std::u16string_view(shown.text).substr(b, e - b), offset);
                });
                break;
            }
        }
    }
}

}  // namespace

void ForEachReadableMatch(std::u16string_view page, const ReadableMatchVisitor& visit) {
    DecodedText piece;
    for (std::size_t begin = 0; begin < page.size();) {
        std::size_t end = std::min(page.size(), begin + kPieceUnits);
        while (end < page.size() && !IsCut(page[end])) ++end;
        const auto read = [&](int level, std::u16string_view text, const auto& sourceOf) {
            ForEachHarvestedAddress(text, [&](std::size_t b, std::size_t e) {
                const std::u16string_view address = text.substr(b, e - b);
                const std::size_t at = b + address.find(u'@');
                visit(level, address, sourceOf(b), sourceOf(at));
            });
        };
        read(1, page.substr(begin, end - begin), [&](std::size_t i) { return begin + i; });
        piece = WithOwnOffsets(page.substr(begin, end - begin), begin);
        DecodeReferencesInPlace(piece);
        read(2, piece.text, [&](std::size_t i) { return std::size_t{piece.source[i]}; });
        DecodePercentCodesInPlace(piece);
        read(3, piece.text, [&](std::size_t i) { return std::size_t{piece.source[i]}; });
        begin = end;
    }
}

HarvestReport CheckHarvesters(std::u16string_view page, int firstLine) {
    HarvestReport report;
    FindingTable table;

    // H1 to H3, piece by piece over the page.
    std::vector<std::pair<std::size_t, std::size_t>>
        plain;  // H1's matches in the piece: offset, length
    int lastLevel = 0;
    ForEachReadableMatch(page, [&](int level, std::u16string_view address, std::size_t offset,
                                   std::size_t) {
        ++report.readable[static_cast<std::size_t>(level - 1)];
        if (level == 1) {
            if (lastLevel != 1) plain.clear();  // a piece's first match: the last piece's are done
            lastLevel = 1;
            plain.emplace_back(offset, address.size());
        } else {
            lastLevel = level;
            // Most of what a decoder reads H1 reads at the same place: known already.
            const auto same = std::lower_bound(plain.begin(), plain.end(),
                                               std::pair<std::size_t, std::size_t>(offset, 0));
            if (same != plain.end() && same->first == offset && same->second == address.size() &&
                page.substr(offset, address.size()) == address)
                return;
        }
        table.Add(address, offset, static_cast<HarvesterClass>(level));
    });

    // What the scripts write or hold, read the way a browser shows it; an
    // address that no decoder found in the page is one only a script-running
    // reader gets.
    std::vector<std::pair<std::size_t, std::size_t>> scripts;
    std::size_t openScript = std::u16string_view::npos;
    const auto fromScript = [&](std::uint32_t offset) {
        if (openScript != std::u16string_view::npos && offset >= openScript) return true;
        const auto after = std::upper_bound(scripts.begin(), scripts.end(),
                                            std::pair<std::size_t, std::size_t>(offset, SIZE_MAX));
        return after != scripts.begin() && offset < std::prev(after)->second;
    };
    // Point at what a script contributes to the address, when it does.
    const auto addScriptOnly = [&](const DecodedText& decoded, std::size_t begin, std::size_t end) {
        const std::u16string_view address =
            std::u16string_view(decoded.text).substr(begin, end - begin);
        if (table.Knows(address)) return;
        std::uint32_t offset = decoded.source[begin];
        for (std::size_t i = begin; i < end; ++i)
            if (fromScript(decoded.source[i])) {
                offset = decoded.source[i];
                break;
            }
        if (table.Add(address, offset, HarvesterClass::ScriptOnly)) ++report.scriptOnly;
    };
    // Strings a script only holds count after everything it shows.
    std::vector<std::pair<std::u16string, std::uint32_t>> held;
    StreamedHarvester shown(addScriptOnly);
    StreamedHarvester literals([&](const DecodedText& decoded, std::size_t begin, std::size_t end) {
        held.emplace_back(decoded.text.substr(begin, end - begin), decoded.source[begin]);
    });
    StreamPageWithScriptsRun(page, shown, literals, scripts, &openScript);
    for (const auto& [address, offset] : held)
        if (table.Add(address, offset, HarvesterClass::ScriptOnly)) ++report.scriptOnly;
    ForEachRevealedAddress(page, [&](std::u16string_view address, std::size_t offset) {
        if (table.Add(address, offset, HarvesterClass::GestureOnly)) ++report.gestureOnly;
    });

    report.findings = table.Take();
    Place(page, firstLine, report.findings);
    return report;
}

HarvestFileResult CheckHarvestersInFile(const QString& path) {
    HarvestFileResult result;
    // The same reader as /E and /FE: read once (a pipe or "-" works), devices
    // refused, the page's own declaration decides the encoding, line ends kept.
    PageFile content;
    if (QString reason; !ReadPage(path, content, &reason, PageSource::FilesAndStreams)) {
        result.error = path + QStringLiteral(": ") + reason;
        return result;
    }
    result.ok = true;
    result.report = CheckHarvesters(content.text);
    result.report.inlineScriptsForbidden = ForbidsInlineScripts(content.text);
    return result;
}

QString HarvesterClassName(HarvesterClass cls) {
    switch (cls) {
        case HarvesterClass::Plain:
            return QStringLiteral("plain");
        case HarvesterClass::References:
            return QStringLiteral("decodes references");
        case HarvesterClass::PercentCodes:
            return QStringLiteral("decodes percent codes");
        case HarvesterClass::ScriptOnly:
            return QStringLiteral("script only");
        case HarvesterClass::GestureOnly:
            return QStringLiteral("revealed only on a person's gesture");
    }
    return {};
}

QString HarvesterClassKey(HarvesterClass cls) {
    switch (cls) {
        case HarvesterClass::Plain:
            return QStringLiteral("plain");
        case HarvesterClass::References:
            return QStringLiteral("references");
        case HarvesterClass::PercentCodes:
            return QStringLiteral("percent");
        case HarvesterClass::ScriptOnly:
            return QStringLiteral("script");
        case HarvesterClass::GestureOnly:
            return QStringLiteral("gesture");
    }
    return {};
}

}  // namespace glyphveil
