// SPDX-License-Identifier: MIT
// The public replacement routines: runs of anchored rules go to AnchoredRun
// (see anchored_run.h for how), every other rule is one whole-text pass.
#include "riskcheck/replace/multi_replace.h"

#include <algorithm>
#include <cassert>

#include "riskcheck/replace/anchored_run.h"
#include "riskcheck/replace/classified_text.h"

namespace glyphveil {

// A class without its own replacement falls back to the first one; with no replacements the
// occurrence is deleted. The static empty string keeps the returned reference valid.
const std::u16string& ReplacementRule::ReplacementFor(std::uint8_t contextClass) const {
    static const std::u16string kNothing;
    if (replacements.empty()) return kNothing;
    if (contextClass < replacements.size()) return replacements[contextClass];
    return replacements.front();
}

namespace {

// Works out once per rule whether it is anchored.
class AnchoredRules {
public:
    // known_ holds -1 for not yet checked, 0 for not anchored and 1 for anchored.
    explicit AnchoredRules(const std::vector<ReplacementRule>& rules)
        : rules_(rules), known_(rules.size(), -1) {}
    bool operator()(std::uint32_t rule) {
        if (known_[rule] < 0) known_[rule] = IsAnchored(rules_[rule]) ? 1 : 0;
        return known_[rule] == 1;
    }

private:
    const std::vector<ReplacementRule>& rules_;
    std::vector<std::int8_t> known_;
};

}  // namespace

std::u16string ReplaceAllInOrder(std::u16string_view text,
                                 const std::vector<ReplacementRule>& rules,
                                 std::span<const std::uint8_t> contextClasses) {
    // The identity sequence applies each rule once, in order.
    std::vector<std::uint32_t> sequence(rules.size());
    for (std::size_t i = 0; i < sequence.size(); ++i) sequence[i] = static_cast<std::uint32_t>(i);
    return ReplaceAllInOrder(text, rules, sequence, contextClasses);
}

std::u16string ReplaceAllInOrder(std::u16string_view text,
                                 const std::vector<ReplacementRule>& rules,
                                 std::span<const std::uint32_t> sequence,
                                 std::span<const std::uint8_t> contextClasses) {
    ClassifiedText t = StartClassified(text, contextClasses);
    AnchoredRules isAnchored(rules);
    std::size_t step = 0;
    while (step < sequence.size()) {
        // A step that is not anchored is one whole pass; a longest run of consecutive anchored
        // steps goes to a single AnchoredRun.
        if (!isAnchored(sequence[step])) {
            ApplyPass(t, rules[sequence[step++]]);
            continue;
        }
        std::size_t end = step + 1;
        while (end < sequence.size() && isAnchored(sequence[end])) ++end;
        const std::span<const std::uint8_t> classes =
            t.tracked ? std::span<const std::uint8_t>(t.classes) : std::span<const std::uint8_t>();
        // The run views t.text and t.classes, and t is only overwritten once Materialise has
        // returned its new text.
        AnchoredRun run(t.text, classes, {}, rules, sequence, step, end);
        // The classes matter only to the rules after this run.
        if (run.Apply()) t = run.Materialise(t.tracked && end < sequence.size());
        step = end;
    }
    return std::move(t.text);
}

// Hands the text on in chunks of 32768 units, stopping at the first false from put.
bool PutInPieces(std::u16string_view text, const PieceSink& put) {
    constexpr std::size_t kPiece = std::size_t{1} << 15;
    while (!text.empty()) {
        const std::size_t size = std::min(text.size(), kPiece);
        if (!put(text.substr(0, size))) return false;
        text.remove_prefix(size);
    }
    return true;
}

bool AllStepsAnchored(const std::vector<ReplacementRule>& rules,
                      std::span<const std::uint32_t> sequence) {
    AnchoredRules isAnchored(rules);
    return std::all_of(sequence.begin(), sequence.end(),
                       [&](std::uint32_t rule) { return isAnchored(rule); });
}

bool ReplaceAnchoredInPieces(std::u16string_view text, const std::vector<ReplacementRule>& rules,
                             std::span<const std::uint32_t> sequence,
                             std::span<const std::uint8_t> atSignClasses, const PieceSink& put) {
    assert(AllStepsAnchored(rules, sequence));
    AnchoredRun run(text, {}, atSignClasses, rules, sequence, 0, sequence.size());
    // With no steps, or no '@' in the text, the text is streamed unchanged.
    if (sequence.empty() || !run.Apply()) return PutInPieces(text, put);
    return run.Stream(put);
}

// Applies every rule once as a full pass in the order of rules, with no anchored shortcut.
std::u16string ReplaceSequentially(std::u16string_view text,
                                   const std::vector<ReplacementRule>& rules,
                                   std::span<const std::uint8_t> contextClasses) {
    ClassifiedText t = StartClassified(text, contextClasses);
    for (const ReplacementRule& rule : rules) ApplyPass(t, rule);
    return std::move(t.text);
}

}  // namespace glyphveil
