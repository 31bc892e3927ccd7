// SPDX-License-Identifier: MIT
#include "riskcheck/risk_scan.h"

#include <array>
#include <unordered_set>

#include "frame/localised_text.h"
#include "riskcheck/search_ma.h"

namespace glyphveil {

const std::u16string_view kAddressReason = u" - メールアドレスを符号化せずに掲載";
const std::u16string_view kFileNameReason = u" - ファイル名と思われるため未選択";
const std::u16string_view kCorrectedReason = u" - ユーザーによる修正済";

namespace {

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

}  // namespace

bool LooksLikeFileName(std::u16string_view address) {
    static constexpr std::array<std::u16string_view, 20> kExtensions{
        u"png", u"jpg",  u"jpeg", u"gif", u"webp", u"svg", u"bmp",  u"ico",  u"avif", u"tif",
        u"tiff", u"apng", u"css", u"scss", u"less", u"js",  u"mjs",  u"map",  u"jxl",  u"heic"};
    const std::size_t at = address.find(u'@');
    if (at == std::u16string_view::npos) return false;
    std::u16string_view domain = address.substr(at + 1);
    // A sentence's full stop sticks to an address; it is no part of the name.
    while (!domain.empty() && domain.back() == u'.') domain.remove_suffix(1);
    const std::size_t dot = domain.rfind(u'.');
    if (dot == std::u16string_view::npos) return false;
    const std::u16string_view extension = domain.substr(dot + 1);
    for (std::u16string_view known : kExtensions)
        if (EqualsIgnoringCase(extension, known)) return true;
    return false;
}

namespace {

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

std::vector<ScanItem> ListUnsafeItems(std::u16string_view text) { return DistinctItems(FindMailAddresses(text)); }

ScanOutcome ScanPage(const QString& fileName, const ScanProgress& progress) {
    ScanOutcome outcome;
    if (progress) progress(ScanStage::Reading);
    if (!ReadTextFile(fileName, outcome.content, &outcome.error)) return outcome;
    outcome.ok = true;
    if (progress) progress(ScanStage::Scanning);
    const std::vector<std::u16string_view> addresses = FindMailAddresses(outcome.content.text);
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
