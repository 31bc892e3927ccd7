// SPDX-License-Identifier: MIT
#include "riskcheck/fix/risk_scan.h"

#include <unordered_map>
#include <unordered_set>

#include "frame/localised_text.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/detect/search_ma.h"

namespace glyphveil {

// Each reason begins with " - ", so it reads straight after the item in the list. DistinctItems
// also compares against kAddressReason to decide the check mark.
const std::u16string_view kAddressReason = u" - メールアドレスを符号化せずに掲載";
const std::u16string_view kFileNameReason = u" - ファイル名と思われるため未選択";
const std::u16string_view kCorrectedReason = u" - ユーザーによる修正済";
const std::u16string_view kPageCodeReason =
    u" - ページのデータやコードの中にあり、どの方法でも変更されないため未選択";

namespace {

// addresses are views into text, one per occurrence.
std::vector<ScanItem> DistinctItems(std::u16string_view text,
                                    const std::vector<std::u16string_view>& addresses) {
    // Occurrences no method changes, known by where they start in text.
    std::unordered_set<const char16_t*> leftAlone;
    // Occurrences are matched by their start position, not their text. Both lists are views into
    // the same text, so an address left alone in page data but written plainly elsewhere still
    // counts as changed.
    for (std::u16string_view address : AddressesLeftAlone(text)) leftAlone.insert(address.data());
    std::vector<ScanItem> items;
    // Item index by text, and whether some occurrence of it is changed.
    std::unordered_map<std::u16string_view, std::size_t> index;
    std::vector<bool> changed;
    for (std::u16string_view address : addresses) {
        const bool changes = !leftAlone.contains(address.data());
        // Items are keyed by exact text. The first occurrence adds an item at index items.size();
        // later ones can only raise its changed flag. For example, "a@x" first in JSON-LD and then
        // in the body gets false, then true.
        const auto [known, added] = index.try_emplace(address, items.size());
        if (!added) {
            if (changes) changed[known->second] = true;
            continue;
        }
        // The reason stays empty until the loop below sets it.
        items.push_back({std::u16string(address), {}, true});
        changed.push_back(changes);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        ScanItem& item = items[i];
        // The file-name guess comes before the page-code case, so a file-like name that no method
        // changes still shows the file-name reason.
        if (LooksLikeFileName(item.text))
            item.reason = kFileNameReason;
        else if (!changed[i])
            item.reason = kPageCodeReason;
        else
            item.reason = kAddressReason;
        // Only an item showing the plain address reason starts out checked.
        item.checked = item.reason == kAddressReason;
    }
    return items;
}

}  // namespace

std::vector<ScanItem> ListUnsafeItems(std::u16string_view text) {
    // FileNames::kKept keeps file-like matches, which are then listed unchecked rather than
    // dropped.
    return DistinctItems(text, FindMailAddresses(text, FileNames::kKept));
}

ScanOutcome ScanPage(const QString& fileName, const ScanProgress& progress) {
    ScanOutcome outcome;
    if (progress) progress(ScanStage::Reading);
    QString reason;
    // On a failed read, ok stays false, error carries the file name and the reason, and the item
    // list stays empty.
    if (!ReadPage(fileName, outcome.content, &reason)) {
        outcome.error = fileName + QStringLiteral(": ") + reason;
        return outcome;
    }
    outcome.ok = true;
    // Binary is only a flag: the page is still scanned, and the caller decides what to do.
    outcome.binary = LooksLikeBinary(outcome.content.text);
    if (progress) progress(ScanStage::Scanning);
    const std::vector<std::u16string_view> addresses =
        FindMailAddresses(outcome.content.text, FileNames::kKept);
    // With no addresses, the Listing stage is never reported and the item list stays empty.
    if (addresses.empty()) return outcome;
    if (progress) progress(ScanStage::Listing);
    outcome.items = DistinctItems(outcome.content.text, addresses);
    return outcome;
}

bool LooksLikeBinary(std::u16string_view text) {
    std::size_t controls = 0;
    for (char16_t c : text) {
        if (c == 0) return true;
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') ++controls;
    }
    // The division is an integer division: 250 units allow 2 controls, so 3 make it binary. Below
    // 100 units, a single control is enough, and empty text is never binary.
    return controls > text.size() / 100;
}

QString ScanResultText(int count) {
    // A count of 0 gets a text of its own; any other count fills the text's placeholder through
    // arg.
    if (count == 0) return LoadText(1080);
    return LoadText(1081).arg(count);
}

}  // namespace glyphveil
