// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace glyphveil {

// The options one conversion reads. TessaronCore shows each as a property;
// setting one stores the value as given, and the conversion copes with any value.
struct EngineOptions {
    std::int32_t encodeType = 0;
    std::int16_t useHexCode = 0;
    bool onlyConvertHTMLTagElements = false;
    bool notConvertHTMLTag = false;
    bool convertTwoByte = true;
    bool convertINQuotes = false;
    bool insertBRTag = false;
    std::int32_t javaScriptLevel = 0;  // kept for callers; no step reads it

    // Types 3, 4, 5 (and every larger value) are written by a script block.
    bool IsScriptType() const { return encodeType > 2; }
    // '<' and '>' are kept and counted only in these modes.
    bool TracksTags() const { return notConvertHTMLTag || onlyConvertHTMLTagElements; }
};

// Tag and link state. It is never reset between calls on one engine, so a tag
// or link value left open by one piece of text goes on in the next piece.
struct ConversionState {
    std::int32_t tagDepth = 0;     // '<' minus '>' met while tags were tracked
    std::int32_t inLinkValue = 0;  // 1 between the quotes of a recognised link value
    bool hrefPending = false;      // a quote followed "href=": this is a link value
    bool fragmentSeen = false;     // a '#' was met in the link value: no more percent codes
};

}  // namespace glyphveil
