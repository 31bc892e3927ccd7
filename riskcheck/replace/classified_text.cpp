// SPDX-License-Identifier: MIT
#include "riskcheck/replace/classified_text.h"

#include <cassert>

#include "riskcheck/replace/occurrence_finder.h"

namespace glyphveil {

// Classes are tracked only when there is exactly one per unit; any other size is asserted against
// and otherwise leaves the text untracked.
ClassifiedText StartClassified(std::u16string_view text, std::span<const std::uint8_t> classes) {
    assert(classes.empty() || classes.size() == text.size());
    ClassifiedText t;
    t.text.assign(text);
    t.tracked = !classes.empty() && classes.size() == text.size();
    if (t.tracked) t.classes.assign(classes.begin(), classes.end());
    return t;
}

void ApplyPass(ClassifiedText& t, const ReplacementRule& rule) {
    const std::u16string& pattern = rule.pattern;
    if (pattern.empty() || t.text.size() < pattern.size()) return;
    // An occurrence's class is the one at its '@', or at its first unit when there is none: for
    // "ab@c" at position 5 it is the class of unit 8.
    std::size_t anchorOffset = pattern.find(u'@');
    if (anchorOffset == std::u16string::npos) anchorOffset = 0;

    std::u16string out;
    std::vector<std::uint8_t> outClasses;
    std::size_t copied = 0;
    bool changed = false;
    // Output is allocated only at the first occurrence, so a rule that never matches leaves t
    // untouched. copied marks the end of the last occurrence handled.
    OccurrenceFinder(pattern).ForEach(t.text, [&](std::size_t pos) {
        if (!changed) {
            out.reserve(t.text.size());
            if (t.tracked) outClasses.reserve(t.classes.size());
            changed = true;
        }
        const std::uint8_t cls = t.tracked ? t.classes[pos + anchorOffset] : 0;
        const std::u16string& replacement = rule.ReplacementFor(cls);
        out.append(t.text, copied, pos - copied);
        out.append(replacement);
        if (t.tracked) {
            outClasses.insert(outClasses.end(),
                              t.classes.begin() + static_cast<std::ptrdiff_t>(copied),
                              t.classes.begin() + static_cast<std::ptrdiff_t>(pos));
            // Written units take the class of the occurrence they replace.
            outClasses.insert(outClasses.end(), replacement.size(), cls);
        }
        copied = pos + pattern.size();
    });
    if (!changed) return;
    out.append(t.text, copied);
    t.text = std::move(out);
    if (t.tracked) {
        outClasses.insert(outClasses.end(), t.classes.begin() + static_cast<std::ptrdiff_t>(copied),
                          t.classes.end());
        t.classes = std::move(outClasses);
    }
}

}  // namespace glyphveil
