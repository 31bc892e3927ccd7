// SPDX-License-Identifier: MIT
#include "riskcheck/fix/reveal_text.h"

#include <vector>

#include "frame/localised_text.h"
#include "frame/output_types.h"
#include "frame/u16_text.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/detect/search_ma.h"

namespace glyphveil {

// Every output-type list ends with the type this file serves.
static_assert(kListedOutputTypes.back() == kEncodeReveal);

RevealLinkTexts DefaultRevealTexts() {
    return {LoadText(820).toStdU16String(), LoadText(821).toStdU16String(),
            LoadText(822).toStdU16String()};
}

std::u16string ConvertWithOutputType(TessaronCore& engine, std::u16string_view text,
                                     std::u16string_view noScript) {
    if (engine.EncodeType() != kEncodeReveal) return engine.ConvertStrings(text, noScript);
    // The page fix serves it: the same links, places and script as /E writes.
    FixOptions options;
    options.method = FixMethod::JavaScript;
    options.plainEncodeType = kEncodeReveal;
    options.useHexCode = engine.UseHexCode();
    options.random = engine.Random();
    options.revealTexts = DefaultRevealTexts();
    if (!noScript.empty()) options.revealTexts.noscript.assign(noScript);
    const std::vector<std::u16string_view> found = FindMailAddresses(text);
    std::vector<FixItem> items;
    items.reserve(found.size());
    for (const std::u16string_view address : found)
        items.push_back({std::u16string(address), true});
    if (items.empty()) return std::u16string(text);
    return FixText(text, items, options);
}

}  // namespace glyphveil
