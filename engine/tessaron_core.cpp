// SPDX-License-Identifier: MIT
#include "engine/tessaron_core.h"

#include "engine/conversion_pass.h"
#include "engine/output_writer.h"
#include "engine/script_output.h"

namespace glyphveil {

TessaronCore::TessaronCore(std::shared_ptr<RandomSource> random)
    : random_(random ? std::move(random) : std::make_shared<RandomSource>()) {
    InitializeProperty();
}

void TessaronCore::InitializeProperty() {
    options_.onlyConvertHTMLTagElements = false;
    options_.notConvertHTMLTag = false;
    options_.convertINQuotes = false;
    options_.insertBRTag = false;
    options_.convertTwoByte = true;
    // tagDepth and inLinkValue are kept: an open tag or link value goes on.
    state_.hrefPending = false;
    state_.fragmentSeen = false;
    random_->ReseedFromClock();
}

std::u16string TessaronCore::ConvertStrings(std::u16string_view Str,
                                            std::u16string_view NoScriptStr) {
    OutputWriter converted(ExpectedOutputUnits(Str.size(), options_));
    RunConversionPass(Str, PassKind::kMain, options_, state_, *random_, converted);
    if (!options_.IsScriptType()) return converted.Take();

    // An empty text gets no script block: a block of no lines would write
    // nothing and only clutter the page. A fallback text given with it still
    // gets its <noscript> element, so nothing the user typed is dropped; both
    // empty give an empty result, as in the other types.
    std::u16string result;
    if (!Str.empty()) result = BuildScriptBlock(converted.View(), *random_);
    if (!NoScriptStr.empty()) {
        OutputWriter fallback(ExpectedOutputUnits(NoScriptStr.size(), options_));
        RunConversionPass(NoScriptStr, PassKind::kNoScript, options_, state_, *random_, fallback);
        AppendNoScriptElement(result, fallback.View());
    }
    return result;
}

std::u16string_view TessaronCore::ConvertStringsView(std::u16string_view Str) {
    if (options_.IsScriptType()) {
        reused_ = ConvertStrings(Str);
        return reused_;
    }
    OutputWriter converted(std::move(reused_), ExpectedOutputUnits(Str.size(), options_));
    RunConversionPass(Str, PassKind::kMain, options_, state_, *random_, converted);
    const std::size_t used = converted.Size();
    reused_ = converted.Release();
    return std::u16string_view(reused_).substr(0, used);
}

}  // namespace glyphveil
