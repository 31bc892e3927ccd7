// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphveil {

// How an address harvester reads a page, from the weakest to the strongest:
// H1 runs an address pattern over the text as written, H2 first decodes
// character references, H3 decodes references and then percent codes, and
// H4 is a browser that runs the page's scripts.
enum class HarvesterClass {
    Plain = 1,         // H1 reads it
    References = 2,    // H2 is the weakest that reads it
    PercentCodes = 3,  // H3 is the weakest that reads it
    ScriptOnly = 4,    // only a browser that runs the scripts shows it
};

struct HarvestFinding {
    std::u16string address;
    std::size_t offset = 0;  // in the page text, where the harvester's match starts
    int line = 1;
    int column = 1;
    HarvesterClass weakest = HarvesterClass::Plain;
    bool inPageCode = false;  // inside a script (of any type) or style element
};

struct HarvestReport {
    // Every distinct address once, at the first place where the weakest
    // harvester that reads it does, in page order; script-only findings last.
    std::vector<HarvestFinding> findings;
    // How many matches H1, H2 and H3 each read over the whole page
    // (each counts everything the weaker ones read where it still stands).
    std::array<int, 3> readable{0, 0, 0};
    int scriptOnly = 0;

    // Distinct findings whose weakest reader is at most level (1..3).
    int ReadableUpTo(int level) const;
};

// The address pattern every harvester here uses, a common one:
//   [A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}
// with the leftmost-longest matching of a backtracking engine. Calls
// onMatch(begin, end) for each match, left to right, without overlap.
template <class OnMatch>
void ForEachHarvestedAddress(std::u16string_view text, OnMatch&& onMatch);

// Checks a page's text, a piece at a time: besides the page it holds the
// findings and buffers of a bounded size. firstLine is the line number of the
// text's first line. Line breaks are CR LF, a lone CR or a lone LF; columns
// count UTF-16 units from 1.
HarvestReport CheckHarvesters(std::u16string_view page, int firstLine = 1);

struct HarvestFileResult {
    bool ok = false;
    QString error;  // "<file>: <reason>"
    HarvestReport report;
};

// Reads a page with the page reader /E uses ("-" is standard input; devices
// are refused) and checks it.
HarvestFileResult CheckHarvestersInFile(const QString& path);

// "plain", "decodes references", "decodes percent codes", "script only".
QString HarvesterClassName(HarvesterClass cls);
// The key in the command line's --fail-on and JSON: plain, references,
// percent, script.
QString HarvesterClassKey(HarvesterClass cls);

// ---- Decoders (exposed for the tests) -------------------------------------

// A decoded text with, for each of its units, the offset in the original
// text of what it was decoded from.
struct DecodedText {
    std::u16string text;
    std::vector<std::uint32_t> source;
};

// Decodes character references the way a harvester's HTML library does
// (numeric references with or without ';', named references including the
// legacy names written without ';'). Only what can change an address match is
// decoded exactly; other characters become U+FFFD.
DecodedText DecodeCharacterReferences(std::u16string_view text);
// Decodes percent codes: "%40" is '@'; bytes 80-FF become U+FFFD.
DecodedText DecodePercentCodes(const DecodedText& in);

// ---- Pattern --------------------------------------------------------------

namespace harvest_detail {
constexpr bool IsLocal(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' ||
           c == u'_' || c == u'%' || c == u'+' || c == u'-';
}
constexpr bool IsLabel(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}
constexpr bool IsAlpha(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// End of the domain matched at pos, or 0 when none: labels separated by
// single dots; the match ends in the last label after the first that starts
// with two letters, after its letters.
inline std::size_t DomainEnd(std::u16string_view t, std::size_t pos) {
    std::size_t i = pos;
    while (i < t.size() && IsLabel(t[i])) ++i;
    if (i == pos) return 0;
    std::size_t best = 0;
    while (i + 1 < t.size() && t[i] == u'.' && IsLabel(t[i + 1])) {
        const std::size_t labelBegin = i + 1;
        std::size_t j = labelBegin;
        while (j < t.size() && IsAlpha(t[j])) ++j;
        if (j - labelBegin >= 2) best = j;
        while (j < t.size() && IsLabel(t[j])) ++j;
        i = j;
    }
    return best;
}
}  // namespace harvest_detail

template <class OnMatch>
void ForEachHarvestedAddress(std::u16string_view t, OnMatch&& onMatch) {
    using namespace harvest_detail;
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n) {
        if (!IsLocal(t[i])) {
            ++i;
            continue;
        }
        // The local part takes the whole run; '@' is not in it, so a start
        // inside the run can only match where its first unit does.
        std::size_t j = i;
        while (j < n && IsLocal(t[j])) ++j;
        if (j < n && t[j] == u'@') {
            if (const std::size_t end = DomainEnd(t, j + 1)) {
                onMatch(i, end);
                i = end;
                continue;
            }
        }
        i = j;
    }
}

}  // namespace glyphveil
