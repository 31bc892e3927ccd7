// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine_options.h"
#include "engine/random_source.h"

namespace glyphveil {

// Turns a text into HTML that a browser shows unchanged but that address
// harvesters can't read. Texts are UTF-16 units. Options persist; so does the
// tag and link state between calls on one instance, so callers that convert
// unrelated texts use a fresh instance.
class TessaronCore {
public:
    // Without a source the engine makes its own, seeded from the clock.
    explicit TessaronCore(std::shared_ptr<RandomSource> random = nullptr);

    std::u16string ConvertStrings(std::u16string_view Str, std::u16string_view NoScriptStr = {});
    // The same result as a view into the instance's own buffer, valid until
    // the next call. A long text converted in many chunks then reuses one
    // buffer instead of allocating and zero-filling a new one for each.
    std::u16string_view ConvertStringsView(std::u16string_view Str);

    std::int32_t EncodeType() const { return options_.encodeType; }
    void SetEncodeType(std::int32_t v) { options_.encodeType = v; }
    std::int16_t UseHexCode() const { return options_.useHexCode; }
    void SetUseHexCode(std::int32_t v) { options_.useHexCode = static_cast<std::int16_t>(v); }
    bool OnlyConvertHTMLTagElements() const { return options_.onlyConvertHTMLTagElements; }
    void SetOnlyConvertHTMLTagElements(bool v) { options_.onlyConvertHTMLTagElements = v; }
    bool NotConvertHTMLTag() const { return options_.notConvertHTMLTag; }
    void SetNotConvertHTMLTag(bool v) { options_.notConvertHTMLTag = v; }
    bool ConvertTwoByte() const { return options_.convertTwoByte; }
    void SetConvertTwoByte(bool v) { options_.convertTwoByte = v; }
    bool ConvertINQuotes() const { return options_.convertINQuotes; }
    void SetConvertINQuotes(bool v) { options_.convertINQuotes = v; }
    bool InsertBRTag() const { return options_.insertBRTag; }
    void SetInsertBRTag(bool v) { options_.insertBRTag = v; }
    bool PercentCodes() const { return options_.percentCodes; }
    void SetPercentCodes(bool v) { options_.percentCodes = v; }
    bool NumericReferencesOnly() const { return options_.numericReferencesOnly; }
    void SetNumericReferencesOnly(bool v) { options_.numericReferencesOnly = v; }

    void InitializeProperty();

    // The instance's random source, for output made beside the conversion
    // (a reveal link's key) that must follow the same seed.
    const std::shared_ptr<RandomSource>& Random() const { return random_; }

private:
    // The pass, the character rules, the code forms and the script block live
    // in their own files (conversion_pass, character_rule, character_encoder,
    // code_forms, script_output); this class only ties them together.
    std::shared_ptr<RandomSource> random_;
    EngineOptions options_;
    ConversionState state_;
    std::u16string reused_;  // ConvertStringsView's buffer, kept at its largest size
};

}  // namespace glyphveil
