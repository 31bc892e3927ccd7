// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "riskcheck/replace/flat_table.h"

namespace glyphveil {

// The patterns of an anchored run by their parts before and after '@', looked
// up by polynomial hashes that grow one unit at a time as the text around an
// anchor is read: backwards for the left part, forwards for the right part.
// Equal hashes of different texts only add candidates, which are verified
// before use.
class PatternIndex {
public:
    static constexpr std::uint64_t kBase = 0x100000001B3ull;

    // Adds a pattern by its parts before and after its '@'.
    void Insert(std::u16string_view left, std::u16string_view right, std::uint32_t patternId);

    // Calls found(patternId) for every pattern whose parts may stand around the
    // anchor: next() of back and ahead give the units before and after it.
    template <class Cursor, class Found>
    void ForEachCandidate(Cursor back, const Cursor& ahead, Found&& found) const {
        std::uint64_t h = 0, power = 1;
        std::size_t length = 0;
        for (;;) {
            if (length < leftLengths_.size() && leftLengths_[length]) {
                for (std::uint32_t id = leftTable_.Find(LeftKey(h, length));
                     id != FlatTable::kMissing; id = lefts_[id].nextSameKey)
                    if (lefts_[id].length == length) FindRights(id, ahead, found);
            }
            char16_t c;
            if (length + 1 >= leftLengths_.size() || !back.Next(c)) return;
            // No left part has this unit at this distance from '@': none that
            // long can match, so the walk ends here.
            if (!seenAtDistance_[length + 1].MayHold(c)) return;
            Step(h, power, c);
            ++length;
        }
    }

private:
    struct Left {
        std::size_t length;
        std::uint32_t nextSameKey;
        std::vector<std::size_t> rightLengths;  // ascending, distinct
    };
    struct Right {
        std::uint32_t pattern;
        std::uint32_t nextSameKey;
    };

    static void Step(std::uint64_t& h, std::uint64_t& power, char16_t c) {
        h += (static_cast<std::uint64_t>(c) + 1) * power;
        power *= kBase;
    }
    static std::uint64_t LeftKey(std::uint64_t h, std::size_t length) {
        return h ^ (length * 0xC2B2AE3D27D4EB4Full);
    }
    static std::uint64_t RightKey(std::uint32_t leftId, std::uint64_t h, std::size_t length) {
        return (h ^ (length * 0xC2B2AE3D27D4EB4Full)) +
               (std::uint64_t{leftId} + 1) * 0x165667B19E3779F9ull;
    }

    template <class Cursor, class Found>
    void FindRights(std::uint32_t leftId, Cursor ahead, Found& found) const {
        const auto& lengths = lefts_[leftId].rightLengths;
        std::uint64_t h = 0, power = 1;
        std::size_t length = 0;
        for (std::size_t next : lengths) {
            char16_t c;
            while (length < next) {
                if (!ahead.Next(c)) return;
                Step(h, power, c);
                ++length;
            }
            for (std::uint32_t r = rightTable_.Find(RightKey(leftId, h, length));
                 r != FlatTable::kMissing; r = rights_[r].nextSameKey)
                found(rights_[r].pattern);
        }
    }

    std::unordered_map<std::u16string_view, std::uint32_t> leftIds_;
    std::vector<Left> lefts_;
    std::vector<Right> rights_;
    // Which units stand at each distance before '@' in some left part (ASCII
    // exactly, anything else as one class).
    struct UnitSet {
        std::uint64_t bits[2] = {0, 0};
        bool other = false;
        void Add(char16_t c) {
            if (c < 128)
                bits[c >> 6] |= std::uint64_t{1} << (c & 63);
            else
                other = true;
        }
        bool MayHold(char16_t c) const {
            return c < 128 ? ((bits[c >> 6] >> (c & 63)) & 1) != 0 : other;
        }
    };

    std::vector<std::uint8_t> leftLengths_;  // 1 where some left part has this length
    std::vector<UnitSet>
        seenAtDistance_;  // index: distance before '@' (1 = the unit just before it)
    FlatTable leftTable_, rightTable_;
};

}  // namespace glyphveil
