// SPDX-License-Identifier: MIT
#include "engine/conversion_pass.h"

#include <algorithm>

#include "engine/ascii.h"
#include "engine/character_rule.h"

namespace glyphveil {
namespace {

bool StartsWith(std::u16string_view text, std::size_t at, std::u16string_view prefix) {
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// Length of the URL prefix starting at `at`, or 0. A lone "/" counts too: it
// restarts the count at each slash of "http://", so the whole prefix and every
// path slash stay readable URL syntax.
int UrlPrefixLength(std::u16string_view text, std::size_t at, PassKind kind) {
    if (kind == PassKind::kNoScript) return StartsWith(text, at, u"mailto:") ? 7 : 0;
    switch (text[at]) {
        case u'm':
            return StartsWith(text, at, u"mailto:") ? 7 : 0;
        case u'h':
            if (StartsWith(text, at, u"http://")) return 7;
            return StartsWith(text, at, u"https://") ? 8 : 0;
        case u'f':
            return StartsWith(text, at, u"ftp://") ? 6 : 0;
        case u'/':
            return 1;
        default:
            return 0;
    }
}

// Only these units can begin a URL prefix; everything else skips the test.
constexpr bool MayBeginUrlPrefix(char16_t c) {
    return c == u'm' || c == u'h' || c == u'f' || c == u'/';
}

// True when the output of this pass so far holds at least six units and ends
// in "href=" (any letter case). No other character lower-cases to these five.
bool OutputEndsWithHref(std::u16string_view written) {
    constexpr std::u16string_view kHref = u"href=";
    if (written.size() < 6) return false;
    const std::u16string_view tail = written.substr(written.size() - kHref.size());
    for (std::size_t i = 0; i < kHref.size(); ++i)
        if (AsciiLower(tail[i]) != kHref[i]) return false;
    return true;
}

}  // namespace

void RunConversionPass(std::u16string_view text, PassKind kind, const EngineOptions& options,
                       ConversionState& state, RandomSource& random, OutputWriter& out) {
    CharacterRule rule(options, state, random, out);
    const bool mainPass = kind == PassKind::kMain;
    // A script type's text is the same HTML as the other types' (the script
    // string escapes its double quotes), so a link value is delimited by
    // double quotes in every type and the text's quotes stay as they are.
    constexpr char16_t linkQuote = u'"';
    const std::size_t outStart = out.Size();
    int prefixCount = 0;

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (const std::size_t run = rule.ApplyOrdinaryRun(text, i)) {
            // A URL prefix counts down over the run too. (None of the run's
            // units is a quote, so no link value begins in it.)
            prefixCount -= static_cast<int>(std::min(run, static_cast<std::size_t>(prefixCount)));
            i += run;
            if (i == n) break;
        }
        out.Reserve(OutputWriter::kMaxStepUnits);
        const char16_t c = text[i];

        if (MayBeginUrlPrefix(c)) {
            if (const int length = UrlPrefixLength(text, i, kind)) prefixCount = length;
        }

        if (mainPass && c == linkQuote && !state.hrefPending) {
            const bool testForLink = (!options.IsScriptType() && options.onlyConvertHTMLTagElements)
                                         ? state.tagDepth > 0
                                         : options.convertINQuotes;
            if (testForLink && OutputEndsWithHref(out.View().substr(outStart)))
                state.hrefPending = true;
        }

        i += rule.Apply(c, text, i, prefixCount != 0);
        if (prefixCount > 0) --prefixCount;
    }
}

std::size_t ExpectedOutputUnits(std::size_t textUnits, const EngineOptions& options) {
    switch (options.encodeType) {
        case kEncodeScript:
            return textUnits + textUnits / 8;  // plain but for '@' and line breaks
        case kEncodeMixed:
        case kEncodeScriptMixed:
            return textUnits * 9 / 2;  // a third stays plain
        default:
            return textUnits * 6;  // mostly "&#NNN;"
    }
}

}  // namespace glyphveil
