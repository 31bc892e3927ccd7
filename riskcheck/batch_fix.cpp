// SPDX-License-Identifier: MIT
#include "riskcheck/batch_fix.h"

#include <algorithm>
#include <vector>

#include "frame/page_file_transform.h"
#include "html/charset_declaration.h"
#include "riskcheck/risk_fix.h"
#include "riskcheck/search_ma.h"

namespace glyphveil {

BatchResult FixHTMLFile(const QString& source, const QString& destination, const BatchFixOptions& batchOptions,
                        std::shared_ptr<RandomSource> random) {
    FixOptions options;
    options.method = FixMethod::JavaScript;
    options.useHexCode = batchOptions.useHexCode;
    options.plainEncodeType = batchOptions.encodeType;
    options.scriptWholeLink = batchOptions.scriptWholeLink;
    options.random = std::move(random);
    // Views into the page, one per occurrence (the fix keeps each distinct
    // address once): a page may hold a million addresses.
    std::vector<std::u16string_view> addresses;
    std::size_t leftAlone = 0;
    BatchResult result = TransformPageFile(source, destination, [&](std::u16string& text, std::u16string_view guessedCharset) -> PageRewrite {
        addresses = FindMailAddresses(text);
        // Nothing to fix: a page is never rewritten without need.
        if (addresses.empty() || text.empty()) return {};
        // The rewritten page's bytes differ, so a charset the browser guessed is declared.
        if (!guessedCharset.empty() && DeclareCharset(text, guessedCharset))
            addresses = FindMailAddresses(text);  // the views moved with the text
        leftAlone = AddressesLeftAlone(text).size();
        return [&text, &addresses, &options](const TextPieceSink& put) {
            return FixTextInPieces(text, addresses, options, put);
        };
    });
    result.addressesFound = addresses.size();
    if (result.changed) result.addressesHidden = addresses.size() - std::min(leftAlone, addresses.size());
    return result;
}

}  // namespace glyphveil
