// SPDX-License-Identifier: MIT
#include "riskcheck/fix_check.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

struct PairHash {
    std::size_t operator()(const std::pair<std::u16string_view, std::u16string_view>& p) const {
        const std::hash<std::u16string_view> h;
        return h(p.first) * 31 + h(p.second);
    }
};

}  // namespace

FixCheckCounts CountReadableFixedItems(const HarvestReport& report, std::span<const std::u16string_view> items) {
    FixCheckCounts counts;
    // Each address holds one '@': a core stands inside a finding exactly when
    // its local part ends the finding's local part and its domain starts the
    // finding's domain. Cores are keyed by that pair, and the local parts
    // alone let a finding skip the domains of local parts no core has.
    std::vector<std::u16string_view> cores;
    cores.reserve(items.size());
    std::unordered_map<std::pair<std::u16string_view, std::u16string_view>, int, PairHash> weakest;
    std::unordered_set<std::u16string_view> locals;
    weakest.reserve(items.size());
    locals.reserve(items.size());
    std::size_t longestLocal = 0, longestDomain = 0;
    for (std::u16string_view item : items) {
        const std::u16string_view core = CoreOf(item);
        cores.push_back(core);
        if (core.empty()) continue;
        const std::size_t at = core.find(u'@');
        const std::u16string_view local = core.substr(0, at), domain = core.substr(at + 1);
        weakest.emplace(std::pair{local, domain}, 4);
        locals.insert(local);
        longestLocal = std::max(longestLocal, local.size());
        longestDomain = std::max(longestDomain, domain.size());
    }
    for (const HarvestFinding& finding : report.findings) {
        const int level = static_cast<int>(finding.weakest);
        if (level > 3) continue;
        const std::u16string_view address = finding.address;
        const std::size_t at = address.find(u'@');
        if (at == std::u16string_view::npos) continue;
        const std::u16string_view local = address.substr(0, at), domain = address.substr(at + 1);
        for (std::size_t start = local.size() - std::min(local.size(), longestLocal); start < local.size(); ++start) {
            const std::u16string_view suffix = local.substr(start);
            if (!locals.contains(suffix)) continue;
            for (std::size_t end = std::min(domain.size(), longestDomain); end > 0; --end) {
                const auto found = weakest.find(std::pair{suffix, domain.substr(0, end)});
                if (found != weakest.end()) found->second = std::min(found->second, level);
            }
        }
    }
    for (std::u16string_view core : cores) {
        ++counts.fixed;
        if (core.empty()) continue;
        const std::size_t at = core.find(u'@');
        const int level = weakest.at(std::pair{core.substr(0, at), core.substr(at + 1)});
        for (int k = level; k <= 3; ++k) ++counts.readable[static_cast<std::size_t>(k - 1)];
    }
    return counts;
}

}  // namespace glyphveil
