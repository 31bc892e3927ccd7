// SPDX-License-Identifier: MIT
#include "riskcheck/batch_fix.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/page_file_transform.h"
#include "html/charset_declaration.h"
#include "riskcheck/risk_fix.h"
#include "riskcheck/search_ma.h"

namespace glyphveil {
namespace {

// The addresses without repeats, each where it first stood. A repeat's passes
// come after the first one's, which already replaced every occurrence, so
// they find nothing; dropping them keeps a page that names one address a
// million times from holding a million passes. Sorting indices costs four
// bytes per address, where a hash set of them would cost ten times that.
void KeepFirstOfEqual(std::vector<std::u16string_view>& addresses) {
    std::vector<std::uint32_t> order(addresses.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return addresses[a] < addresses[b]; });
    std::vector<bool> repeat(addresses.size(), false);
    for (std::size_t k = 1; k < order.size(); ++k)
        if (addresses[order[k]] == addresses[order[k - 1]]) repeat[order[k]] = true;
    order = std::vector<std::uint32_t>();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < addresses.size(); ++i)
        if (!repeat[i]) addresses[kept++] = addresses[i];
    addresses.resize(kept);
    addresses.shrink_to_fit();
}

}  // namespace

BatchResult FixHTMLFile(const QString& source, const QString& destination, const BatchFixOptions& batchOptions,
                        std::shared_ptr<RandomSource> random) {
    FixOptions options;
    options.method = FixMethod::JavaScript;
    options.useHexCode = batchOptions.useHexCode;
    options.plainEncodeType = batchOptions.encodeType;
    options.scriptWholeLink = batchOptions.scriptWholeLink;
    options.random = std::move(random);
    // Views into the page: a page may hold a hundred thousand addresses.
    std::vector<std::u16string_view> addresses;
    return TransformPageFile(source, destination, [&](std::u16string& text, std::u16string_view guessedCharset) -> PageRewrite {
        addresses = FindMailAddresses(text);
        // Nothing to fix: a page is never rewritten without need.
        if (addresses.empty() || text.empty()) return {};
        // The rewritten page's bytes differ, so a charset the browser guessed is declared.
        if (!guessedCharset.empty() && DeclareCharset(text, guessedCharset))
            addresses = FindMailAddresses(text);  // the views moved with the text
        KeepFirstOfEqual(addresses);
        return [&text, &addresses, &options](const TextPieceSink& put) {
            return FixTextInPieces(text, addresses, options, put);
        };
    });
}

}  // namespace glyphveil
