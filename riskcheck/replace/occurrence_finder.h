// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace glyphveil {

// Finds the occurrences of one pattern that a left-to-right replacement sees:
// the leftmost occurrence, then the leftmost one starting after its end, and so
// on. Linear in text plus pattern (a prefix automaton), so a page with long
// runs of near-matches never degrades to a quadratic scan.
class OccurrenceFinder {
public:
    explicit OccurrenceFinder(std::u16string_view pattern)
        : pattern_(pattern), fallback_(pattern.size()) {
        // fallback_[k]: length of the longest proper border of pattern[0..k].
        std::size_t k = 0;
        for (std::size_t i = 1; i < pattern_.size(); ++i) {
            while (k > 0 && pattern_[i] != pattern_[k]) k = fallback_[k - 1];
            if (pattern_[i] == pattern_[k]) ++k;
            fallback_[i] = k;
        }
        if (!pattern_.empty()) fallback_[0] = 0;
    }

    // Calls onMatch(position) for each occurrence, left to right, without overlap.
    template <class OnMatch>
    void ForEach(std::u16string_view text, OnMatch&& onMatch) const {
        const std::size_t m = pattern_.size();
        const std::size_t n = text.size();
        if (m == 0 || n < m) return;
        std::size_t i = 0;
        std::size_t k = 0;  // units of the pattern matched so far, ending before i
        while (i < n) {
            if (k == 0) {
                // Nothing pending: jump straight to the next candidate start.
                const std::size_t next = text.find(pattern_[0], i);
                if (next == std::u16string_view::npos || n - next < m) return;
                i = next;
            }
            if (text[i] == pattern_[k]) {
                ++i;
                if (++k == m) {
                    onMatch(i - m);
                    k = 0;  // replaced text is never part of another occurrence
                }
            } else if (k > 0) {
                k = fallback_[k - 1];
            } else {
                ++i;
            }
        }
    }

private:
    std::u16string_view pattern_;
    std::vector<std::size_t> fallback_;
};

}  // namespace glyphveil
