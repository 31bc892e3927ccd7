// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyphveil {

// One whole-text replacement of a series: every occurrence of pattern, found
// left to right without overlap in the text that the rules before it left.
struct ReplacementRule {
    std::u16string pattern;
    // What an occurrence becomes, by the context class of its anchor: the unit
    // of its first '@', or its first unit when the pattern has none. A rule
    // with a single replacement uses it in every context; a class beyond the
    // list uses the first entry; an empty list deletes the occurrences.
    std::vector<std::u16string> replacements;

    const std::u16string& ReplacementFor(std::uint8_t contextClass) const;
};

// Applies the rules one after the other, exactly as a series of whole-text
// ReplaceText passes would, where each occurrence picks its replacement by the
// context class of its anchor. contextClasses holds one class per unit of
// text (empty: every unit is class 0); units a replacement writes take the
// class of the occurrence they replaced.
//
// Runs of rules whose pattern holds one '@' and whose replacements hold none
// (every rule of a risk fix on scanned addresses) are applied together in time
// near-linear in the text plus the rules; other rules cost one pass each.
std::u16string ReplaceAllInOrder(std::u16string_view text,
                                 const std::vector<ReplacementRule>& rules,
                                 std::span<const std::uint8_t> contextClasses = {});

// The same with rules applied in the order of sequence (indices into rules,
// repeats allowed): a rule that stands several times in a list is stored once.
std::u16string ReplaceAllInOrder(std::u16string_view text,
                                 const std::vector<ReplacementRule>& rules,
                                 std::span<const std::uint32_t> sequence,
                                 std::span<const std::uint8_t> contextClasses = {});

// Receives consecutive pieces of a result; returns false to stop the work.
using PieceSink = std::function<bool(std::u16string_view piece)>;

// Hands text to put in consecutive pieces of bounded size, so that a receiver
// that encodes them never holds a long text a second time; false as soon as
// put is.
bool PutInPieces(std::u16string_view text, const PieceSink& put);

// True when every step of sequence is such an "anchored" rule (pattern with
// exactly one '@', no '@' in any replacement): then no step ever sees an at
// sign that text did not hold, and all of them are applied in one run.
bool AllStepsAnchored(const std::vector<ReplacementRule>& rules,
                      std::span<const std::uint32_t> sequence);

// ReplaceAllInOrder's result for a sequence of anchored steps, handed to put
// in consecutive pieces instead of being built whole. Every occurrence is
// anchored at one of text's own at signs, so a context class is needed there
// only: atSignClasses holds the class of each '@' of text, in order (empty:
// every class is 0). Beyond text and the rules, the memory used grows with
// the at signs of text and the length of sequence, not with text itself.
// Returns false as soon as put does.
bool ReplaceAnchoredInPieces(std::u16string_view text, const std::vector<ReplacementRule>& rules,
                             std::span<const std::uint32_t> sequence,
                             std::span<const std::uint8_t> atSignClasses, const PieceSink& put);

// The same result, one plain pass per rule: the reference that
// ReplaceAllInOrder must equal.
std::u16string ReplaceSequentially(std::u16string_view text,
                                   const std::vector<ReplacementRule>& rules,
                                   std::span<const std::uint8_t> contextClasses = {});

}  // namespace glyphveil
