// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/character_encoder.h"
#include "engine/double_byte_table.h"
#include "engine/engine_options.h"
#include "engine/force_inline.h"
#include "engine/html_char_ref.h"
#include "engine/output_writer.h"
#include "engine/url_part.h"

namespace glyphveil {

// Units none of the special cases of the character rules looks at, outside
// tags and link values: below 0x8000 (so never kept by the two-byte test while
// ConvertTwoByte is on), with a faithful reference, and not one of CR, '&',
// '"', '\'', '<', '>', '@', '#'. ('=' matters only in tags.)
constexpr std::array<std::uint64_t, kCodedUnits / 64> MakeOrdinaryUnitBits() {
    std::array<std::uint64_t, kCodedUnits / 64> bits{};
    for (std::size_t c = 0; c < kCodedUnits; ++c) {
        const auto unit = static_cast<char16_t>(c);
        const bool special = unit == u'\r' || unit == u'&' || unit == u'"' || unit == u'\'' ||
                             unit == u'<' || unit == u'>' || unit == u'@' || unit == u'#' ||
                             !HasFaithfulReference(unit);
        if (!special) bits[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    return bits;
}
inline constexpr std::array<std::uint64_t, kCodedUnits / 64> kOrdinaryUnitBits =
    MakeOrdinaryUnitBits();

// Decides what one character becomes: markup and link syntax (tags, the quotes
// of a link value, line breaks) stay readable, everything else goes to the
// encoder. Also moves the tag and link state. Inline for the same reason as
// the encoder.
class CharacterRule {
public:
    CharacterRule(const EngineOptions& options, ConversionState& state, RandomSource& random,
                  OutputWriter& out)
        : options_(options), state_(state), out_(out), encoder_(options, state, random, out) {}

    // Writes the form of `c`, the unit of `text` at `at`, and returns how many units it
    // used: 2 for the CR of a CR LF pair (the pair is one line break; a lone
    // CR is one too and is written as CR LF), the
    // whole length of a character reference kept as markup, else 1.
    // `prefixActive`: c belongs to a URL prefix, which must stay URL syntax.
    GLYPHVEIL_FORCE_INLINE std::size_t Apply(char16_t c, std::u16string_view text, std::size_t at,
                                             bool prefixActive) {
        // A failed condition falls through to the general rule, never to the
        // next special case.
        if (state_.afterEquals) NoteAfterEquals(c);
        switch (c) {
            case u'\r': {
                // A lone CR is a line break too: the parser reads a raw one
                // as LF, while a reference to it would show as a space.
                if (state_.inLinkValue == 1) UrlPartTracker(state_, InTag()).Skip(text, at);
                PutLineBreak();
                return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
            }
            case u'&':
                if (const std::size_t length = MarkupReferenceLength(text, at)) {
                    if (state_.inLinkValue == 1) UrlPartTracker(state_, InTag()).Skip(text, at);
                    out_.Put(text.substr(at, length));
                    return length;
                }
                break;
            case u'"':
                if (state_.hrefPending) {
                    ToggleLinkValue();
                    out_.Put(c);
                    return 1;
                }
                if (InTag()) {
                    AttributeQuote(c);
                    out_.Put(c);
                    return 1;
                }
                break;
            case u'\'':
                if (InTag()) {
                    AttributeQuote(c);
                    out_.Put(c);
                    return 1;
                }
                break;
            case u'<':
            case u'>':
                // In a quoted value '<' and '>' are characters, not tag syntax
                // (title="1>2"): a quoted value passes as it is, a link value
                // codes them like any other character.
                if (options_.TracksTags() && state_.inLinkValue != 1) {
                    if (state_.attributeQuote == 0) {
                        if (c == u'<') {
                            ++state_.tagDepth;
                        } else {
                            --state_.tagDepth;
                            state_.afterEquals = false;
                        }
                    }
                    out_.Put(c);
                    return 1;
                }
                break;
            case u'=':
                if (InTag() && state_.attributeQuote == 0) state_.afterEquals = true;
                break;
            case u'@':
                // The one character harvesters look for is coded everywhere (in
                // tags, in type 3, never left plain by the mixed types), except
                // outside link values in the link-only mode.
                if (state_.inLinkValue == 1) {
                    encoder_.Encode(c, kEncodeNamed, !PercentAllowed(c, text, at));
                } else if (options_.onlyConvertHTMLTagElements) {
                    out_.Put(c);
                } else {
                    encoder_.Encode(c, kEncodeNamed, false);
                }
                return 1;
            case u'#':
                // A fragment mark inside a tag is markup ("<a name=#top>").
                if (options_.notConvertHTMLTag && state_.tagDepth > 0 && state_.inLinkValue != 1) {
                    out_.Put(c);
                } else {
                    // After a '#' a link value holds a fragment, where a percent
                    // code would not be decoded.
                    encoder_.Encode(c, options_.encodeType, true);
                    if (state_.hrefPending) state_.fragmentSeen = true;
                }
                return 1;
            default:
                break;
        }
        ApplyGeneralRule(c, text, at, prefixActive);
        return 1;
    }

    // Codes the run of ordinary units (kOrdinaryUnitBits) that starts at
    // `at`, or inside a tag copies the run of units that pass unchanged, and
    // returns its length; 0 when the state asks for the full rules (a link
    // value, the link-only mode, right after '=' in a tag). Equal to Apply
    // over each unit of the run, but without its tests.
    GLYPHVEIL_FORCE_INLINE std::size_t ApplyOrdinaryRun(std::u16string_view text, std::size_t at) {
        if (state_.inLinkValue == 1) return 0;
        if (state_.tagDepth > 0)
            return options_.TracksTags() && !state_.afterEquals ? CopyTagRun(text, at) : 0;
        if (options_.onlyConvertHTMLTagElements) return 0;
        const char16_t* const begin = text.data() + at;
        const char16_t* const end = text.data() + text.size();
        const char16_t* stop;
        if (options_.convertTwoByte) {
            stop = encoder_.EncodeOrdinaryRun(begin, end,
                                              [](char16_t c) { return IsOrdinaryUnit(c); });
        } else {
            stop = encoder_.EncodeOrdinaryRun(
                begin, end, [](char16_t c) { return IsOrdinaryUnit(c) && !IsCp932DoubleByte(c); });
        }
        return static_cast<std::size_t>(stop - begin);
    }

private:
    // Inside a tag every unit passes as it is but for the few that move the
    // tag state, are coded there, or start a reference that must stay whole:
    // the run up to the next of those is copied.
    std::size_t CopyTagRun(std::u16string_view text, std::size_t at) {
        std::size_t end = at;
        while (end < text.size()) {
            const char16_t c = text[end];
            if (c == u'\r' || c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'=' ||
                c == u'@' || c == u'#' || c == u'&')
                break;
            ++end;
        }
        out_.Put(text.substr(at, end - at));
        return end - at;
    }

    static bool IsOrdinaryUnit(char16_t c) {
        return c < kCodedUnits && ((kOrdinaryUnitBits[c >> 6] >> (c & 63)) & 1u) != 0;
    }

    // When the text is HTML, a character reference in it ("&amp;", "&#169;")
    // is markup like a tag: coding its characters one by one would make the
    // page show the reference instead of its character. Its length, or 0.
    std::size_t MarkupReferenceLength(std::u16string_view text, std::size_t at) const {
        if (!options_.TracksTags()) return 0;
        // Inside a tag only a link value reaches the encoder, and browsers
        // read an attribute value's references slightly differently.
        const CharRefPlace place =
            state_.tagDepth > 0 ? CharRefPlace::kAttribute : CharRefPlace::kText;
        return CharRefLength(text, at, place);
    }

    GLYPHVEIL_FORCE_INLINE void ApplyGeneralRule(char16_t c, std::u16string_view text,
                                                 std::size_t at, bool prefixActive) {
        if (state_.inLinkValue != 1) {
            if (options_.onlyConvertHTMLTagElements || state_.tagDepth > 0 || KeptAsTwoByte(c)) {
                out_.Put(c);
            } else {
                encoder_.Encode(c, options_.encodeType, prefixActive);
            }
            return;
        }
        // A link value is converted although it stands inside a tag.
        const bool percentAllowed = PercentAllowed(c, text, at);
        if (KeptAsTwoByte(c)) {
            out_.Put(c);
        } else {
            encoder_.Encode(c, options_.encodeType,
                            prefixActive || state_.fragmentSeen || !percentAllowed);
        }
    }

    bool InTag() const { return options_.TracksTags() && state_.tagDepth > 0; }

    // A quote in a tag opens a value right after '=' (spaces allowed between)
    // and closes the value it opened; any other quote is a character.
    void AttributeQuote(char16_t quote) {
        if (state_.attributeQuote == quote) {
            state_.attributeQuote = 0;
        } else if (state_.attributeQuote == 0 && state_.afterEquals) {
            state_.attributeQuote = quote;
        }
        state_.afterEquals = false;
    }

    // After '=' in a tag only spaces may stand before the quote of the value.
    void NoteAfterEquals(char16_t c) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != u'"' &&
            c != u'\'')
            state_.afterEquals = false;
    }

    bool PercentAllowed(char16_t c, std::u16string_view text, std::size_t at) {
        return UrlPartTracker(state_, InTag()).Step(c, text, at);
    }

    // Units of 0x8000 and above always stay (kanji from U+8000, full-width
    // forms, both halves of a surrogate pair); with ConvertTwoByte off, so does
    // everything code page 932 writes in two bytes.
    bool KeptAsTwoByte(char16_t c) const {
        return c >= 0x8000 || (!options_.convertTwoByte && IsCp932DoubleByte(c));
    }

    void PutLineBreak() {
        // Inside a tag (its link value included) a "<br />" would be part of
        // the tag: "<a\r\n<br />href=..." ends the tag early.
        if (!options_.insertBRTag || InTag()) {
            out_.Put(u'\r');
            out_.Put(u'\n');
        } else if (options_.IsScriptType()) {
            // A script string must not hold a line break.
            out_.Put(CodeForm{{u'<', u'b', u'r', u' ', u'/', u'>'}, 6});
        } else {
            // The tag starts the next line.
            out_.Put(CodeForm{{u'\r', u'\n', u'<', u'b', u'r', u' ', u'/', u'>'}, 8});
        }
    }

    // The opening quote of a link value starts it; the closing one ends it and
    // forgets the link, so that the next tag is treated afresh.
    void ToggleLinkValue() {
        if (state_.inLinkValue != 0) {
            state_.inLinkValue = 0;
            state_.hrefPending = false;
            state_.fragmentSeen = false;
            state_.urlPart = UrlPart::kNone;
        } else {
            state_.inLinkValue = 1;
            state_.urlPart = UrlPart::kStart;
        }
        state_.escapeDigitsLeft = 0;
        state_.afterEquals = false;
    }

    const EngineOptions& options_;
    ConversionState& state_;
    OutputWriter& out_;
    CharacterEncoder encoder_;
};

}  // namespace glyphveil
