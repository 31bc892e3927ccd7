// SPDX-License-Identifier: MIT
#include "riskcheck/risk_scan.h"

#include <unordered_set>

#include "frame/localised_text.h"
#include "riskcheck/search_ma.h"

namespace glyphveil {

// The window looks up an item's reason by this exact text to find its shown form; a reason it does
// not find is shown as it stands.
const std::u16string_view kAddressReason = u" - メールアドレスを符号化せずに掲載";
const std::u16string_view kFileNameReason = u" - ファイル名と思われるため未選択";
const std::u16string_view kCorrectedReason = u" - ユーザーによる修正済";

namespace {

// Keeps the first of equal addresses and drops later repeats, so items follow first appearance: a,
// b, a gives a, b. An address for which LooksLikeFileName holds gets kFileNameReason and starts
// unchecked; any other gets kAddressReason and starts checked.
std::vector<ScanItem> DistinctItems(const std::vector<std::u16string_view>& addresses) {
    std::vector<ScanItem> items;
    std::unordered_set<std::u16string_view> seen;
    for (std::u16string_view address : addresses) {
        if (!seen.insert(address).second) continue;
        const bool fileName = LooksLikeFileName(address);
        items.push_back({std::u16string(address),
                         std::u16string(fileName ? kFileNameReason : kAddressReason), !fileName});
    }
    return items;
}

}  // namespace

std::vector<ScanItem> ListUnsafeItems(std::u16string_view text) {
    return DistinctItems(FindMailAddresses(text, FileNames::kKept));
}

// Progress goes Reading, Scanning, then Listing, which is skipped when no address is found. A
// failed read returns ok false with the file name and reason in error; a page with no addresses
// still returns ok true.
ScanOutcome ScanPage(const QString& fileName, const ScanProgress& progress) {
    ScanOutcome outcome;
    if (progress) progress(ScanStage::Reading);
    QString reason;
    if (!ReadPage(fileName, outcome.content, &reason)) {
        outcome.error = fileName + QStringLiteral(": ") + reason;
        return outcome;
    }
    outcome.ok = true;
    if (progress) progress(ScanStage::Scanning);
    const std::vector<std::u16string_view> addresses = FindMailAddresses(outcome.content.text, FileNames::kKept);
    if (addresses.empty()) return outcome;
    if (progress) progress(ScanStage::Listing);
    outcome.items = DistinctItems(addresses);
    return outcome;
}

QString ScanResultText(int count) {
    if (count == 0)
        return LoadText(1080);
    return LoadText(1081).arg(count);
}

}  // namespace glyphveil
