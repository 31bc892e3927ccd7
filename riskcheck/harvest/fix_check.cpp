// SPDX-License-Identifier: MIT
#include "riskcheck/harvest/fix_check.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "riskcheck/replace/flat_table.h"

namespace glyphveil {
namespace {

// The detector's first address inside item (empty: none).
std::u16string_view CoreOf(std::u16string_view item) {
    std::u16string_view core;
    ForEachHarvestedAddress(item, [&](std::size_t begin, std::size_t end) {
        if (core.empty()) core = item.substr(begin, end - begin);
    });
    return core;
}

std::uint64_t Hash(std::u16string_view text) { return std::hash<std::u16string_view>{}(text); }

std::uint64_t PairKey(std::u16string_view local, std::u16string_view domain) {
    const std::uint64_t first = Hash(local);
    return first ^ (Hash(domain) + 0x9e3779b97f4a7c15ull + (first << 6) + (first >> 2));
}

using Pair = std::pair<std::u16string_view, std::u16string_view>;

struct PairHash {
    std::size_t operator()(const Pair& p) const { return PairKey(p.first, p.second); }
};

// The distinct cores, split at their '@', each with the weakest harvester
// that reads it (HarvesterClass; kNone: none). Looked up by a hash of both parts in a flat table
// (a cache line per lookup, where a node-based map chases pointers through
// half a million nodes); the rare pairs whose hashes meet go to a map aside.
class Cores {
public:
    static constexpr int kNone = static_cast<int>(HarvesterClass::GestureOnly) + 1;

    explicit Cores(std::size_t expected) { cores_.reserve(expected); }

    std::uint32_t Add(std::u16string_view local, std::u16string_view domain) {
        std::uint32_t& slot = byKey_[PairKey(local, domain)];
        if (slot == FlatTable::kMissing) return slot = Append(local, domain);
        if (Same(slot, local, domain)) return slot;
        const auto [it, added] = collided_.try_emplace(Pair{local, domain}, 0u);
        if (added) it->second = Append(local, domain);
        return it->second;
    }

    // The core local@domain, or null.
    int* Find(std::u16string_view local, std::u16string_view domain) {
        const std::uint32_t slot = byKey_.Find(PairKey(local, domain));
        if (slot == FlatTable::kMissing) return nullptr;
        if (Same(slot, local, domain)) return &cores_[slot].weakest;
        if (collided_.empty()) return nullptr;
        const auto it = collided_.find(Pair{local, domain});
        return it == collided_.end() ? nullptr : &cores_[it->second].weakest;
    }

    // False only when no core has this local part (a true answer may be a
    // hash meeting: Find decides).
    bool MayHaveLocal(std::u16string_view local) const {
        return locals_.Find(Hash(local)) != FlatTable::kMissing;
    }

    int Weakest(std::uint32_t core) const { return cores_[core].weakest; }
    std::size_t LongestLocal() const { return longestLocal_; }
    std::size_t LongestDomain() const { return longestDomain_; }

private:
    struct Core {
        std::u16string_view local, domain;
        int weakest = kNone;
    };

    bool Same(std::uint32_t i, std::u16string_view local, std::u16string_view domain) const {
        return cores_[i].local == local && cores_[i].domain == domain;
    }

    std::uint32_t Append(std::u16string_view local, std::u16string_view domain) {
        cores_.push_back({local, domain});
        locals_[Hash(local)] = 1;
        longestLocal_ = std::max(longestLocal_, local.size());
        longestDomain_ = std::max(longestDomain_, domain.size());
        return static_cast<std::uint32_t>(cores_.size() - 1);
    }

    std::vector<Core> cores_;
    FlatTable byKey_;
    FlatTable locals_;
    std::unordered_map<Pair, std::uint32_t, PairHash> collided_;
    std::size_t longestLocal_ = 0;
    std::size_t longestDomain_ = 0;
};

}  // namespace

FixCheckCounts CountReadableFixedItems(const HarvestReport& report,
                                       std::span<const std::u16string_view> items) {
    // Each address holds one '@': a core stands inside a finding exactly when
    // its local part ends the finding's local part and its domain starts the
    // finding's domain.
    Cores cores(items.size());
    std::vector<std::uint32_t> coreOf;
    coreOf.reserve(items.size());
    for (std::u16string_view item : items) {
        const std::u16string_view core = CoreOf(item);
        if (core.empty()) {
            coreOf.push_back(FlatTable::kMissing);
            continue;
        }
        const std::size_t at = core.find(u'@');
        coreOf.push_back(cores.Add(core.substr(0, at), core.substr(at + 1)));
    }
    for (const HarvestFinding& finding : report.findings) {
        const int level = static_cast<int>(finding.weakest);
        const std::u16string_view address = finding.address;
        const std::size_t at = address.find(u'@');
        if (at == std::u16string_view::npos) continue;
        const std::u16string_view local = address.substr(0, at), domain = address.substr(at + 1);
        for (std::size_t start = local.size() - std::min(local.size(), cores.LongestLocal());
             start < local.size(); ++start) {
            const std::u16string_view suffix = local.substr(start);
            if (!cores.MayHaveLocal(suffix)) continue;
            for (std::size_t end = std::min(domain.size(), cores.LongestDomain()); end > 0; --end)
                if (int* weakest = cores.Find(suffix, domain.substr(0, end)))
                    *weakest = std::min(*weakest, level);
        }
    }
    FixCheckCounts counts;
    for (const std::uint32_t core : coreOf) {
        ++counts.fixed;
        if (core == FlatTable::kMissing) continue;
        const int weakest = cores.Weakest(core);
        for (int k = weakest; k <= 3; ++k) ++counts.readable[static_cast<std::size_t>(k - 1)];
        if (weakest == static_cast<int>(HarvesterClass::ScriptOnly)) ++counts.scriptOnly;
        if (weakest == static_cast<int>(HarvesterClass::GestureOnly)) ++counts.gestureOnly;
    }
    return counts;
}

}  // namespace glyphveil
