// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "riskcheck/detect/search_ma.h"

namespace glyphveil {

// How an address harvester reads a page, from the weakest to the strongest:
// H1 runs an address pattern over the text as written, H2 first decodes
// character references, H3 decodes references and then percent codes, and
// H4 is a browser that runs the page's scripts. An address past all of them
// is one that only a person's gesture on a reveal link brings into the page.
enum class HarvesterClass {
    Plain = 1,         // H1 reads it
    References = 2,    // H2 is the weakest that reads it
    PercentCodes = 3,  // H3 is the weakest that reads it
    ScriptOnly = 4,    // only a browser that runs the scripts shows it
    GestureOnly = 5,   // in a reveal link's payload: shown only after a person's gesture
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
    // harvester that reads it does, in page order; script-only findings after
    // them, then those revealed only on a gesture.
    std::vector<HarvestFinding> findings;
    // How many matches H1, H2 and H3 each read over the whole page
    // (each counts everything the weaker ones read where it still stands).
    std::array<int, 3> readable{0, 0, 0};
    int scriptOnly = 0;
    int gestureOnly = 0;
    // The page's policy forbids inline scripts: the script output types
    // write character references into it instead of script blocks.
    bool inlineScriptsForbidden = false;

    // Distinct findings whose weakest reader is at most level (1..3).
    int ReadableUpTo(int level) const;
};

// What every harvester here takes for an address: the program's one
// detector (search_ma.h), so that the check reports exactly what /E, the risk
// checker and the agent take for addresses. Calls onMatch(begin, end) for
// each, left to right, without overlap.
template <class OnMatch>
void ForEachHarvestedAddress(std::u16string_view text, OnMatch&& onMatch);

// Checks a page's text, a piece at a time: besides the page it holds the
// findings and buffers of a bounded size. firstLine is the line number of the
// text's first line. Line breaks are CR LF, a lone CR or a lone LF; columns
// count UTF-16 units from 1.
HarvestReport CheckHarvesters(std::u16string_view page, int firstLine = 1);

// Every match H1, H2 and H3 read (level 1..3), piece by piece over the page
// (memory bounded whatever its size): the address as that harvester reads
// it, the page offset its match starts at, and the page offset of what it
// reads as the at sign (a '@', or the '&' of "&#64;", the '%' of "%40").
// Pieces come in page order; within a piece, H1's matches, then H2's, then H3's.
using ReadableMatchVisitor = std::function<void(int level, std::u16string_view address,
                                                std::size_t offset, std::size_t atSign)>;
void ForEachReadableMatch(std::u16string_view page, const ReadableMatchVisitor& visit);

struct HarvestFileResult {
    bool ok = false;
    QString error;  // "<file>: <reason>"
    HarvestReport report;
};

// Reads a page with the page reader /E uses ("-" is standard input; devices
// are refused) and checks it.
HarvestFileResult CheckHarvestersInFile(const QString& path);

// "plain", "decodes references", "decodes percent codes", "script only",
// "revealed only on a person's gesture".
QString HarvesterClassName(HarvesterClass cls);
// The key in the command line's --fail-on and JSON: plain, references,
// percent, script, gesture.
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
// The same for a text alone (a link value whose references are decoded).
std::u16string DecodePercentCodes(std::u16string_view text);

// ---- Pattern --------------------------------------------------------------

template <class OnMatch>
void ForEachHarvestedAddress(std::u16string_view t, OnMatch&& onMatch) {
    ForEachMailAddress(t, [&](std::size_t begin, std::size_t end) { onMatch(begin, end); });
}

}  // namespace glyphveil
