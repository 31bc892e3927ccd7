// SPDX-License-Identifier: MIT
#include "riskcheck/harvest_check.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "frame/text_file.h"
#include "html/html_lexer.h"
#include "html/html_tag.h"

namespace glyphveil {

// Counts findings rather than raw matches, by comparing the enum's numeric value with level;
// ScriptOnly is 4, so level 3 counts every finding except the script-only ones, and level 0 or
// below counts none.
int HarvestReport::ReadableUpTo(int level) const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [level](const HarvestFinding& f) {
        return static_cast<int>(f.weakest) <= level;
    }));
}

namespace {

// Used both as the decoded value of references that can't change a match and as a separator
// between strings; it fails IsLocal and IsLabel, so it always splits a match in two.
constexpr char16_t kOther = u'\uFFFD';  // a character no address holds

// Named references that decode to a character an address pattern reads; every
// other name decodes to something that ends an address, as does the name
// itself when left alone, since it is closed by ';'.
const std::unordered_map<std::u16string_view, std::u16string_view>& AddressNames() {
    // Keys keep their ';' because the lookup below appends the terminating ';' to the scanned
    // name; the views point at string literals, so the map holds no storage of its own.
    static const std::unordered_map<std::u16string_view, std::u16string_view> names{
        {u"commat;", u"@"}, {u"period;", u"."},   {u"lowbar;", u"_"}, {u"UnderBar;", u"_"},
        {u"percnt;", u"%"}, {u"plus;", u"+"},     {u"fjlig;", u"fj"},
    };
    return names;
}

// The names that are also references without ';' (their values end an
// address): a harvester decodes "&amp" and "&copyab@cd.com" as well.
const std::unordered_set<std::u16string_view>& LegacyNames() {
    // Checked for the whole scanned name first, then for its prefixes, so a legacy name can be cut
    // out of a longer run of letters that follows it.
    static const std::unordered_set<std::u16string_view> names{
        u"AElig",  u"AMP",    u"Aacute", u"Acirc",  u"Agrave", u"Aring",  u"Atilde", u"Auml",   u"COPY",
        u"Ccedil", u"ETH",    u"Eacute", u"Ecirc",  u"Egrave", u"Euml",   u"GT",     u"Iacute", u"Icirc",
        u"Igrave", u"Iuml",   u"LT",     u"Ntilde", u"Oacute", u"Ocirc",  u"Ograve", u"Oslash", u"Otilde",
        u"Ouml",   u"QUOT",   u"REG",    u"THORN",  u"Uacute", u"Ucirc",  u"Ugrave", u"Uuml",   u"Yacute",
        u"aacute", u"acirc",  u"acute",  u"aelig",  u"agrave", u"amp",    u"aring",  u"atilde", u"auml",
        u"brvbar", u"ccedil", u"cedil",  u"cent",   u"copy",   u"curren", u"deg",    u"divide", u"eacute",
        u"ecirc",  u"egrave", u"eth",    u"euml",   u"frac12", u"frac14", u"frac34", u"gt",     u"iacute",
        u"icirc",  u"iexcl",  u"igrave", u"iquest", u"iuml",   u"laquo",  u"lt",     u"macr",   u"micro",
        u"middot", u"nbsp",   u"not",    u"ntilde", u"oacute", u"ocirc",  u"ograve", u"ordf",   u"ordm",
        u"oslash", u"otilde", u"ouml",   u"para",   u"plusmn", u"pound",  u"quot",   u"raquo",  u"reg",
        u"sect",   u"shy",    u"sup1",   u"sup2",   u"sup3",   u"szlig",  u"thorn",  u"times",  u"uacute",
        u"ucirc",  u"ugrave", u"uml",    u"uuml",   u"yacute", u"yen",    u"yuml"};
    return names;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Returns 0 to 15 for a hex digit and -1 otherwise; the decimal path below also uses it for the
// digit value, since '0' to '9' give the same number in both bases.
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
    if ((value >= 0x1 && value <= 0x8) || value == 0xB || (value >= 0xE && value <= 0x1F) || value == 0x7F ||
        (value >= 0xFDD0 && value <= 0xFDEF) || (value & 0xFFFE) == 0xFFFE)
        return {};
    if (value > 0xFFFF) return {kOther};
    return {static_cast<char16_t>(value)};
}

// ';' ends the name so it is never part of it; '@' and '.' don't, so a name can run on into an
// address.
bool EndsName(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u' ' || c == u'<' || c == u'&' || c == u'#' || c == u';';
}

// Keeps text and source the same length: every appended unit records the same origin offset.
void Emit(DecodedText& out, std::u16string_view units, std::uint32_t source) {
    out.text.append(units);
    out.source.insert(out.source.end(), units.size(), source);
}

// Decodes the reference at text[i] == '&'; returns its length, or 0 when
// nothing there is a reference.
std::size_t DecodeReferenceAt(std::u16string_view text, std::size_t i, std::uint32_t source, DecodedText& out) {
    // Returns 0 for "&#" or "&#x" with no digits, so the caller keeps the '&' as written. "&#64;"
    // gives '@' and a length of 5; "&#x40" with no ';' also gives '@', with a length of 5.
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == u'#') {
        ++j;
        const bool hex = j < text.size() && (text[j] == u'x' || text[j] == u'X');
        if (hex) ++j;
        const std::size_t digits = j;
        std::uint32_t value = 0;
        while (j < text.size() && (hex ? HexValue(text[j]) >= 0 : IsDigit(text[j]))) {
            const std::uint32_t next = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(HexValue(text[j]));
            // Capping at 0x110000 keeps the 32-bit value from wrapping on long digit runs, since
            // 0x110000 * 16 + 15 still fits. Any capped value lands above 0x10FFFF and so decodes
            // to U+FFFD.
            value = std::min<std::uint32_t>(next, 0x110000);
            ++j;
        }
        if (j == digits) return 0;
        if (j < text.size() && text[j] == u';') ++j;
        Emit(out, NumericValue(value), source);
        return j - i;
    }
    // The name is scanned for at most 32 units.
    std::size_t end = j;
    while (end < text.size() && end - j < 32 && !EndsName(text[end])) ++end;
    // A '&' followed at once by a name-ending character, such as "& " or "&;", is no reference.
    if (end == j) return 0;
    std::u16string_view name = text.substr(j, end - j);
    const bool semicolon = end < text.size() && text[end] == u';';
    // "&commat;" is looked up as "commat;", emits '@' and returns 8. A mapped name without its ';'
    // falls through and decodes as no reference at all.
    if (semicolon) {
        const std::u16string_view withSemicolon = text.substr(j, end - j + 1);
        if (const auto found = AddressNames().find(withSemicolon); found != AddressNames().end()) {
            Emit(out, found->second, source);
            return end + 1 - i;
        }
    }
    // A whole legacy name decodes to one U+FFFD and takes its ';' along when present: "&amp;" has
    // a length of 5.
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

// The origin map of an undecoded text: each unit comes from its own offset.
std::vector<std::uint32_t> Identity(std::size_t size) {
    std::vector<std::uint32_t> source(size);
    for (std::size_t i = 0; i < size; ++i) source[i] = static_cast<std::uint32_t>(i);
    return source;
}

// source must hold one entry per unit of text; it is what lets decoders chain, with every output
// unit mapped back to a page offset. A decoded reference takes the origin of its '&'.
DecodedText DecodeReferences(std::u16string_view text, const std::vector<std::uint32_t>& source) {
    DecodedText out;
    out.text.reserve(text.size());
    out.source.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find(u'&', i);
        const std::size_t stop = amp == std::u16string_view::npos ? text.size() : amp;
        out.text.append(text.substr(i, stop - i));
        out.source.insert(out.source.end(), source.begin() + static_cast<std::ptrdiff_t>(i),
                          source.begin() + static_cast<std::ptrdiff_t>(stop));
        if (stop == text.size()) break;
        if (const std::size_t length = DecodeReferenceAt(text, stop, source[stop], out)) {
            i = stop + length;
        } else {
            // No reference here: the '&' stays, and scanning resumes just after it, so a name that
            // follows is copied as plain text.
            Emit(out, u"&", source[stop]);
            i = stop + 1;
        }
    }
    return out;
}

// begin is a page offset taken through the decoded text's origin map; address is the decoded text
// that matched.
struct Match {
    std::size_t begin;  // in the page
    std::u16string address;
};

// Collects the matches of one decoding level. A match is never empty, so decoded.source[begin] is
// always in range.
std::vector<Match> MatchesIn(const DecodedText& decoded) {
    std::vector<Match> matches;
    ForEachHarvestedAddress(decoded.text, [&](std::size_t begin, std::size_t end) {
        matches.push_back({decoded.source[begin], decoded.text.substr(begin, end - begin)});
    });
    return matches;
}

// Line starts of the page (after CR LF, a lone CR or a lone LF).
std::vector<std::size_t> LineStarts(std::u16string_view page) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] == u'\r' && i + 1 < page.size() && page[i + 1] == u'\n') continue;
        if (page[i] == u'\r' || page[i] == u'\n') starts.push_back(i + 1);
    }
    return starts;
}

bool IsJavaScriptType(std::u16string_view type) {
    // Spaces around the value don't count; the types browsers run.
    while (!type.empty() && IsHtmlSpace(type.front())) type.remove_prefix(1);
    while (!type.empty() && IsHtmlSpace(type.back())) type.remove_suffix(1);
    // A type that is missing or made only of spaces counts as script; otherwise the trimmed value
    // must equal one of the listed types, ignoring ASCII case.
    if (type.empty()) return true;
    static constexpr std::u16string_view kTypes[] = {
        u"text/javascript", u"application/javascript", u"text/ecmascript", u"application/ecmascript",
        u"application/x-javascript", u"text/x-javascript", u"text/jscript", u"text/livescript", u"module",
        u"text/javascript1.0", u"text/javascript1.1", u"text/javascript1.2", u"text/javascript1.3",
        u"text/javascript1.4", u"text/javascript1.5", u"application/x-ecmascript", u"text/x-ecmascript"};
    for (std::u16string_view known : kTypes)
        if (EqualsIgnoringAsciiCase(type, known)) return true;
    return false;
}

// True when the start tag at page[begin] is a script element a browser runs.
bool RunsScript(std::u16string_view page, std::size_t begin) {
    HtmlTag tag;
    bool runs = true;
    bool typeSeen = false;
    bool languageSeen = false;
    std::u16string_view language;
    const HtmlAttributeVisitor visit = [&](const HtmlAttribute& attribute) {
        const std::u16string_view name = page.substr(attribute.nameBegin, attribute.nameEnd - attribute.nameBegin);
        // An attribute with no value reads as empty, so a bare "type" counts as an empty type and
        // runs.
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
std::size_t ReadStringLiteral(std::u16string_view code, std::size_t i, std::uint32_t codeOffset, DecodedText& out) {
    const char16_t quote = code[i];
    std::size_t j = i + 1;
    while (j < code.size() && code[j] != quote) {
        const auto source = static_cast<std::uint32_t>(codeOffset + j);
        if (code[j] == u'\n' || code[j] == u'\r') return j;  // unterminated: the script fails there
        // A plain unit, or a backslash that is the last unit of the code, is copied as written.
        if (code[j] != u'\\' || j + 1 >= code.size()) {
            Emit(out, code.substr(j, 1), source);
            ++j;
            continue;
        }
        const char16_t e = code[j + 1];
        j += 2;
        // Reads exactly count hex digits starting at j, or returns -1 when any of them is missing
        // or not hex; j is not advanced here.
        auto hexRun = [&](std::size_t count) -> long {
            long v = 0;
            for (std::size_t k = 0; k < count; ++k) {
                if (j + k >= code.size() || HexValue(code[j + k]) < 0) return -1;
                v = v * 16 + HexValue(code[j + k]);
            }
            return v;
        };
        switch (e) {
            case u'n': Emit(out, u"\n", source); break;
            case u'r': Emit(out, u"\r", source); break;
            case u't': Emit(out, u"\t", source); break;
            case u'b': Emit(out, u"\b", source); break;
            case u'f': Emit(out, u"\f", source); break;
            case u'v': Emit(out, u"\v", source); break;
            case u'0': Emit(out, std::u16string_view(u"\0", 1), source); break;
            // A backslash before a line break is a line continuation: it adds nothing, and a CR LF
            // pair is consumed whole.
            case u'\r':
                if (j < code.size() && code[j] == u'\n') ++j;
                break;
            case u'\n': break;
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
                    for (std::size_t k = j + 1; k < close; ++k) v = std::min(v * 16 + std::max(HexValue(code[k]), 0), 0x110000L);
                    Emit(out, v > 0xFFFF ? std::u16string(1, kOther) : std::u16string(1, static_cast<char16_t>(v)), source);
                    j = close + 1;
                } else {
                    const long v = hexRun(4);
                    if (v < 0) return j;
                    Emit(out, std::u16string(1, static_cast<char16_t>(v)), source);
                    j += 4;
                }
                break;
            }
            // Any other escaped character stands for itself, so "\@" gives '@'.
            default: Emit(out, std::u16string(1, e), source); break;
        }
    }
    // Steps past the closing quote, when there is one.
    return j < code.size() ? j + 1 : j;
}

// Unlike EndsName, this set also includes '\v' and '\r'.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }

// What a script-running reader can get from a script: the strings its
// document.write / writeln calls are given where the argument is a sum of
// string literals (what generated script blocks and hand-written ones use),
// one stream across calls as the browser parses it; and every other string
// literal on its own, set off by a character no address holds, since a
// script may show any string it holds. Comments are skipped.
void CollectScriptStrings(std::u16string_view code, std::uint32_t codeOffset, DecodedText& out,
                          DecodedText& literals) {
    static constexpr std::u16string_view kCall = u"document.write";
    // Frames each standalone literal with U+FFFD, so two neighbouring literals can never form one
    // address.
    const auto separate = [&](std::size_t at) {
        Emit(literals, std::u16string_view(&kOther, 1), codeOffset + static_cast<std::uint32_t>(at));
    };
    std::size_t i = 0;
    while (i < code.size()) {
        const char16_t c = code[i];
        // Stops at the line break itself, which the next pass then steps over.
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
            // Without a '(' scanning resumes after the name, and nothing is written.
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
            // Discards the partly read argument; scanning resumes after "document.write", so its
            // literals are then read as standalone strings.
            if (!complete) {
                // Read the literals one by one instead.
                i += kCall.size();
                continue;
            }
            out.text.append(written.text);
            out.source.insert(out.source.end(), written.source.begin(), written.source.end());
            // writeln's line break takes the origin of the closing ')'.
            if (writeln) Emit(out, u"\n", codeOffset + static_cast<std::uint32_t>(j));
            i = j + 1;
        } else {
            ++i;
        }
    }
}

}  // namespace

// The origins it records are offsets into text itself.
DecodedText DecodeCharacterReferences(std::u16string_view text) { return DecodeReferences(text, Identity(text.size())); }

// Runs on the output of reference decoding, so "&#37;40" becomes "%40" and then '@'. It makes one
// pass: "%2540" becomes "%40" and stays so. The decoded unit takes the origin of its '%'.
DecodedText DecodePercentCodes(const DecodedText& in) {
    DecodedText out;
    out.text.reserve(in.text.size());
    out.source.reserve(in.source.size());
    const std::u16string_view text = in.text;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u'%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            const int value = HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]);
            out.text.push_back(value < 0x80 ? static_cast<char16_t>(value) : kOther);
            out.source.push_back(in.source[i]);
            i += 3;
        } else {
            out.text.push_back(text[i]);
            out.source.push_back(in.source[i]);
            ++i;
        }
    }
    return out;
}

// Copies every span outside script elements with identity origins, collects the strings of running
// scripts into view.text, and records each script element from its start tag to its end tag.
// Standalone literals are appended last, after one U+FFFD. Ranges are pushed in the order the
// lexer yields them, which the binary search in CheckHarvesters relies on being ascending.
ScriptView PageWithScriptsRun(std::u16string_view page) {
    ScriptView view;
    DecodedText literals;
    HtmlLexer lexer(page);
    HtmlSpan span;
    bool inScript = false;
    bool runs = false;
    std::size_t scriptBegin = 0;
    while (lexer.Next(span)) {
        if (span.context == HtmlContext::Tag) {
            HtmlTag tag;
            ReadHtmlTag(page, span.begin, &tag);
            const bool script = EqualsIgnoringAsciiCase(page.substr(tag.nameBegin, tag.nameEnd - tag.nameBegin), u"script");
            // A second script start tag inside a script falls through to the in-script branch
            // below and is ignored.
            if (script && !tag.endTag && !inScript) {
                inScript = true;
                runs = RunsScript(page, span.begin);
                scriptBegin = span.begin;
                continue;
            }
            if (script && tag.endTag && inScript) {
                inScript = false;
                view.scripts.emplace_back(scriptBegin, span.end);
                continue;
            }
        }
        // Only Script spans of a running element contribute; the element's other spans, and every
        // span of a non-running element, add nothing.
        if (inScript) {
            // A script element shows nothing itself; a running one shows what it writes, in its place.
            if (runs && span.context == HtmlContext::Script)
                CollectScriptStrings(page.substr(span.begin, span.end - span.begin),
                                     static_cast<std::uint32_t>(span.begin), view.text, literals);
            continue;
        }
        view.text.text.append(page.substr(span.begin, span.end - span.begin));
        for (std::size_t i = span.begin; i < span.end; ++i) view.text.source.push_back(static_cast<std::uint32_t>(i));
    }
    // An unclosed script element reaches to the end of the page.
    if (inScript) view.scripts.emplace_back(scriptBegin, page.size());
    Emit(view.text, std::u16string_view(&kOther, 1), static_cast<std::uint32_t>(page.size()));
    view.text.text.append(literals.text);
    view.text.source.insert(view.text.source.end(), literals.source.begin(), literals.source.end());
    return view;
}

// Matches the raw text, the text with references decoded, and that text with percent codes decoded
// too, all mapped to page offsets. Findings are then sorted by offset, the script-only pass is
// appended, and each finding gets a line, a column and its context.
HarvestReport CheckHarvesters(std::u16string_view page, int firstLine) {
    HarvestReport report;
    const DecodedText raw{std::u16string(page), Identity(page.size())};
    const DecodedText references = DecodeReferences(page, raw.source);
    const DecodedText percent = DecodePercentCodes(references);
    const DecodedText* levels[3] = {&raw, &references, &percent};

    // A finding is recorded per distinct (page offset, address) pair, so a match that a weaker
    // level already read at the same start keeps that weaker level.
    std::set<std::pair<std::size_t, std::u16string>> seen;
    std::unordered_set<std::u16string> readableAddresses;
    for (int level = 0; level < 3; ++level) {
        const std::vector<Match> matches = MatchesIn(*levels[level]);
        // Counts every match at this level, repeats included, not just the new findings.
        report.readable[static_cast<std::size_t>(level)] = static_cast<int>(matches.size());
        for (const Match& m : matches) {
            readableAddresses.insert(m.address);
            if (!seen.insert({m.begin, m.address}).second) continue;
            HarvestFinding finding;
            finding.address = m.address;
            finding.offset = m.begin;
            finding.weakest = static_cast<HarvesterClass>(level + 1);
            report.findings.push_back(std::move(finding));
        }
    }
    // A stable sort, so findings at the same offset keep their level order.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const HarvestFinding& a, const HarvestFinding& b) { return a.offset < b.offset; });

    // What the scripts write or hold, read the way a browser shows it; an
    // address that no decoder found in the page is one only a script-running
    // reader gets.
    const ScriptView shown = PageWithScriptsRun(page);
    const DecodedText decoded = DecodePercentCodes(DecodeReferences(shown.text.text, shown.text.source));
    // Finds the last script range starting at or before offset; pairing offset with SIZE_MAX puts
    // ranges that start exactly at offset before the bound. With ranges {(10,50),(80,120)}, offset
    // 90 is inside (80,120), while offset 60 falls after (10,50) and is outside.
    const auto fromScript = [&](std::uint32_t offset) {
        const auto after = std::upper_bound(shown.scripts.begin(), shown.scripts.end(),
                                            std::pair<std::size_t, std::size_t>(offset, SIZE_MAX));
        return after != shown.scripts.begin() && offset < std::prev(after)->second;
    };
    std::unordered_set<std::u16string> scriptOnly;
    ForEachHarvestedAddress(decoded.text, [&](std::size_t begin, std::size_t end) {
        std::u16string address = decoded.text.substr(begin, end - begin);
        // Script-only findings are unique by address text alone, and nothing a decoder already
        // read in the page counts again.
        if (readableAddresses.count(address) || scriptOnly.count(address)) return;
        scriptOnly.insert(address);
        // Point at what a script contributes to the address, when it does.
        std::uint32_t offset = decoded.source[begin];
        for (std::size_t i = begin; i < end; ++i)
            if (fromScript(decoded.source[i])) {
                offset = decoded.source[i];
                break;
            }
        HarvestFinding finding;
        finding.address = std::move(address);
        finding.offset = offset;
        finding.weakest = HarvesterClass::ScriptOnly;
        report.findings.push_back(std::move(finding));
    });
    report.scriptOnly = static_cast<int>(scriptOnly.size());

    const std::vector<std::size_t> starts = LineStarts(page);
    const std::vector<HtmlSpan> spans = LexHtml(page);
    for (HarvestFinding& f : report.findings) {
        // upper_bound counts the line starts at or before the offset, giving a line index from 1.
        // With starts {0,3,5} and offset 4, the index is 2, so the line is firstLine + 1 and the
        // column is 4 - 3 + 1 = 2.
        const auto line = std::upper_bound(starts.begin(), starts.end(), f.offset) - starts.begin();
        f.line = firstLine + static_cast<int>(line) - 1;
        f.column = static_cast<int>(f.offset - starts[static_cast<std::size_t>(line - 1)]) + 1;
        const HtmlContext context = ContextAt(spans, f.offset);
        f.inPageCode = context == HtmlContext::Script || context == HtmlContext::Style ||
                       context == HtmlContext::PageCode;
    }
    return report;
}

HarvestFileResult CheckHarvestersInFile(const QString& path) {
    HarvestFileResult result;
    // A directory is refused with the system message for EISDIR, prefixed by the path.
    if (QFileInfo(path).isDir()) {
        result.error = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EISDIR));
        return result;
    }
    // Read once; the bytes give both the text and its first line number.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is reported the same way, and the result stays not ok.
    if (file.error() != QFileDevice::NoError) {
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    const TextFileContent content = DecodeTextFileBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // The reader drops empty lines at the start of a file; count them back so
    // that line numbers are the file's own.
    int firstLine = 1;
    // Only leading CR or CR LF bytes are counted, after an optional UTF-8 byte order mark, and
    // none when the text is UTF-16LE: "\r\n\r\nabc" gives firstLine 3.
    if (content.encoding != TextEncoding::Utf16LE) {
        qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        while (i < bytes.size() && bytes[i] == '\r') {
            i += (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            ++firstLine;
        }
    }
    result.ok = true;
    result.report = CheckHarvesters(content.text, firstLine);
    return result;
}

// Human-readable labels; a value outside the enum yields an empty string.
QString HarvesterClassName(HarvesterClass cls) {
    switch (cls) {
        case HarvesterClass::Plain: return QStringLiteral("plain");
        case HarvesterClass::References: return QStringLiteral("decodes references");
        case HarvesterClass::PercentCodes: return QStringLiteral("decodes percent codes");
        case HarvesterClass::ScriptOnly: return QStringLiteral("script only");
    }
    return {};
}

// The short keys; as above, an unlisted value yields an empty string.
QString HarvesterClassKey(HarvesterClass cls) {
    switch (cls) {
        case HarvesterClass::Plain: return QStringLiteral("plain");
        case HarvesterClass::References: return QStringLiteral("references");
        case HarvesterClass::PercentCodes: return QStringLiteral("percent");
        case HarvesterClass::ScriptOnly: return QStringLiteral("script");
    }
    return {};
}

}  // namespace glyphveil
