// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

    std::int32_t EncodeType() const { return encodeType_; }
    void SetEncodeType(std::int32_t v) { encodeType_ = v; }
    std::int16_t UseHexCode() const { return useHexCode_; }
    void SetUseHexCode(std::int32_t v) { useHexCode_ = static_cast<std::int16_t>(v); }
    bool OnlyConvertHTMLTagElements() const { return onlyConvertHTMLTagElements_; }
    void SetOnlyConvertHTMLTagElements(bool v) { onlyConvertHTMLTagElements_ = v; }
    bool NotConvertHTMLTag() const { return notConvertHTMLTag_; }
    void SetNotConvertHTMLTag(bool v) { notConvertHTMLTag_ = v; }
    bool ConvertTwoByte() const { return convertTwoByte_; }
    void SetConvertTwoByte(bool v) { convertTwoByte_ = v; }
    bool ConvertINQuotes() const { return convertINQuotes_; }
    void SetConvertINQuotes(bool v) { convertINQuotes_ = v; }
    bool InsertBRTag() const { return insertBRTag_; }
    void SetInsertBRTag(bool v) { insertBRTag_ = v; }
    std::int32_t JavaScriptLevel() const { return javaScriptLevel_; }
    void SetJavaScriptLevel(std::int32_t v) { javaScriptLevel_ = v; }

    void InitializeProperty();

private:
    // (private helpers: conversion pass, character rule, code forms, script wrapping)
    std::shared_ptr<RandomSource> random_;
    std::int32_t encodeType_ = 0;
    std::int16_t useHexCode_ = 0;
    bool onlyConvertHTMLTagElements_ = false;
    bool notConvertHTMLTag_ = false;
    bool convertTwoByte_ = true;
    bool convertINQuotes_ = false;
    bool insertBRTag_ = false;
    std::int32_t javaScriptLevel_ = 0;

    std::int32_t tagDepth_ = 0;
    std::int32_t inLinkValue_ = 0;
    bool hrefPending_ = false;
    bool fragmentSeen_ = false;
};

}  // namespace glyphveil
