// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/page_file.h"
#include "riskcheck/detect/search_ma.h"  // the detector and its file-name guard

namespace glyphveil {

// What the risk checker lists after a scan: one entry per distinct address,
// in the order of its first occurrence.
struct ScanItem {
    std::u16string text;    // the bare item (what the fix replaces)
    std::u16string reason;  // shown after the item in the list
    bool checked = true;
};

// The reason shown after an address found in the page.
extern const std::u16string_view kAddressReason;
// The reason shown after an "address" that looks like a file name
// ("logo@2x.png"): listed, but left unchecked.
extern const std::u16string_view kFileNameReason;
// The reason shown after an item the user corrected.
extern const std::u16string_view kCorrectedReason;
// The reason shown after an address that stands only where no fix method
// changes it (JSON-LD and other page data, text used as written): listed,
// unchecked, so the user knows it stays readable there.
extern const std::u16string_view kPageCodeReason;

// The steps a scan reports, in order, so a window can show where it is.
enum class ScanStage { Reading, Scanning, Listing };
using ScanProgress = std::function<void(ScanStage stage)>;

struct ScanOutcome {
    bool ok = false;
    QString error;     // when !ok: "<file>: <reason>"
    PageFile content;  // the page as read, with what it takes to write it back exactly
    std::vector<ScanItem> items;
    // The text holds NUL or other control characters no page holds: likely
    // not a page at all (LooksLikeBinary).
    bool binary = false;
};

// True when text holds a NUL, or control characters (other than tab, line
// ends and form feed) in more than one unit of a hundred: an image or
// archive decoded as text, not a page.
bool LooksLikeBinary(std::u16string_view text);

// The distinct addresses of text (exact comparison) the detector finds,
// first occurrence first, each checked unless it looks like a file name or
// stands only where no fix method changes it (kPageCodeReason). Time and
// memory grow with the text and the addresses (hashed), never with their
// product.
std::vector<ScanItem> ListUnsafeItems(std::u16string_view text);

// Reads fileName as it stands (not resolved against any folder) with the page
// reader (its own charset, line ends and stray bytes kept; a regular file
// only) and lists its addresses. progress (may be empty) hears each stage as it starts; Listing
// only when there is something to list.
ScanOutcome ScanPage(const QString& fileName, const ScanProgress& progress = {});

// The result page's explanation for count entries (count 0: nothing found).
QString ScanResultText(int count);

}  // namespace glyphveil
