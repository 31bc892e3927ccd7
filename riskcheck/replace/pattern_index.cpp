// SPDX-License-Identifier: MIT
#include "riskcheck/replace/pattern_index.h"

#include <algorithm>

namespace glyphveil {

void PatternIndex::Insert(std::u16string_view left, std::u16string_view right,
                          std::uint32_t patternId) {
    // try_emplace gives a new left part the next id, lefts_.size(), and a repeated left part keeps
    // its first id, so patterns that share a left part share one Left entry; the key is a view, so
    // left must stay readable while the index is used.
    const auto [it, inserted] =
        leftIds_.try_emplace(left, static_cast<std::uint32_t>(lefts_.size()));
    const std::uint32_t leftId = it->second;
    if (inserted) {
        std::uint64_t h = 0, power = 1;
        // The left part is hashed from the unit next to '@' outward, the order in which
        // ForEachCandidate reads backwards; for "ab" this gives h = ('b'+1) + ('a'+1)*kBase.
        for (auto c = left.rbegin(); c != left.rend(); ++c) Step(h, power, *c);
        std::uint32_t& head = leftTable_[LeftKey(h, left.size())];
        lefts_.push_back({left.size(), head, {}});
        // The new id becomes the bucket's head, and the old head is kept in nextSameKey, so left
        // parts with equal keys form a chain.
        head = leftId;
        if (leftLengths_.size() <= left.size()) {
            leftLengths_.resize(left.size() + 1, 0);
            seenAtDistance_.resize(left.size() + 1);
        }
        leftLengths_[left.size()] = 1;
        // Distance 1 is the unit just before '@', so the early stop in ForEachCandidate stays
        // exact.
        for (std::size_t d = 1; d <= left.size(); ++d)
            seenAtDistance_[d].Add(left[left.size() - d]);
    }
    auto& lengths = lefts_[leftId].rightLengths;
    const auto pos = std::lower_bound(lengths.begin(), lengths.end(), right.size());
    // Lengths are kept ascending and distinct, so FindRights reads ahead once while it checks each
    // length.
    if (pos == lengths.end() || *pos != right.size()) lengths.insert(pos, right.size());
    std::uint64_t h = 0, power = 1;
    for (char16_t c : right) Step(h, power, c);
    // The key mixes in leftId, so a right part is found only under its own left part.
    std::uint32_t& head = rightTable_[RightKey(leftId, h, right.size())];
    rights_.push_back({patternId, head});
    head = static_cast<std::uint32_t>(rights_.size() - 1);
}

}  // namespace glyphveil
