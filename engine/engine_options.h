// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace glyphveil {

// The values of the EncodeType option. Plain enumerators, not an enum class:
// the option is a stored integer that may hold any value (above kEncodeReveal
// it behaves like kScriptNamed).
enum EncodeTypeValue : std::int32_t {
    kEncodeNormal = 0,       // every converted character a numeric reference
    kEncodeNamed = 1,        // named references where there is a name
    kEncodeMixed = 2,        // per character: itself, numeric, or the named form
    kEncodeScript = 3,       // characters plain (but '@'), written by a script block
    kEncodeScriptMixed = 4,  // mixed code, written by a script block
    kEncodeScriptNamed = 5,  // named references, written by a script block
    // Mail links and addresses revealed on a person's gesture (reveal_link.h).
    // A page or text routine serves it (riskcheck/reveal_text.h), since it
    // needs the address detector; the engine alone converts like kScriptNamed.
    kEncodeReveal = 6,
};

// The largest output type the program offers (the command line's --type).
inline constexpr std::int32_t kLastEncodeType = kEncodeReveal;

// What a stored output type is served as: above kEncodeReveal it behaves
// like kEncodeScriptNamed, as every value above the last one always did.
inline constexpr std::int32_t EffectiveEncodeType(std::int32_t encodeType) {
    return encodeType > kEncodeReveal ? kEncodeScriptNamed : encodeType;
}

// The first output type written by a script block; every larger value is one too.
inline constexpr std::int32_t kFirstScriptEncodeType = kEncodeScript;

inline constexpr bool IsScriptEncodeType(std::int32_t encodeType) {
    return encodeType >= kFirstScriptEncodeType;
}

// The values of the UseHexCode option (the main window's number-form list
// offers them in this order). Any other value behaves like kHexDecimal.
enum UseHexCodeValue : std::int16_t {
    kHexDecimal = 0,         // "&#64;"
    kHexDecimalPercent = 1,  // decimal, or a percent code where a link value allows one
    kHexHex = 2,             // "&#x40;"
    kHexRandom = 3,          // one of the three above per character
};

// The options one conversion reads. TessaronCore shows each as a property;
// setting one stores the value as given, and the conversion copes with any value.
struct EngineOptions {
    std::int32_t encodeType = kEncodeNormal;
    std::int16_t useHexCode = kHexDecimal;
    bool onlyConvertHTMLTagElements = false;
    bool notConvertHTMLTag = false;
    bool convertTwoByte = true;
    bool convertINQuotes = false;
    bool insertBRTag = false;
    // Off for a page whose style sheet selects links by their exact href:
    // a percent code changes the value the selector compares.
    bool percentCodes = true;
    // For a page read as XML (XHTML), which knows no HTML entity names:
    // numeric references where a named one would be written.
    bool numericReferencesOnly = false;

    bool IsScriptType() const { return IsScriptEncodeType(encodeType); }
    // '<' and '>' are kept and counted only in these modes.
    bool TracksTags() const { return notConvertHTMLTag || onlyConvertHTMLTagElements; }
};

// Where in a link value the pass stands, as far as percent codes go
// (url_part.h has the rule).
enum class UrlPart : std::uint8_t {
    kNone,         // not in a link value
    kStart,        // the opening quote was just read
    kMailAddress,  // the address part of "mailto:" (before any '?')
    kKeepBytes,    // no percent codes from here to the end of the value
};

// Tag and link state. It is never reset between calls on one engine, so a tag
// or link value left open by one piece of text goes on in the next piece.
struct ConversionState {
    std::int32_t tagDepth = 0;     // '<' minus '>' met while tags were tracked
    std::int32_t inLinkValue = 0;  // 1 between the quotes of a recognised link value
    bool hrefPending = false;      // a quote followed "href=": this is a link value
    bool fragmentSeen = false;     // a '#' was met in the link value: no more percent codes
    UrlPart urlPart = UrlPart::kNone;
    std::uint8_t escapeDigitsLeft = 0;  // hex digits of an existing "%XX" still to come
    bool afterEquals = false;           // in a tag, an '=' was read: a quote opens a value
    char16_t attributeQuote = 0;        // in a tag, the quote of the open attribute value, or 0
};

}  // namespace glyphveil
