// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string_view>

#include "engine/character_encoder.h"
#include "engine/double_byte_table.h"
#include "engine/engine_options.h"
#include "engine/force_inline.h"
#include "engine/html_char_ref.h"
#include "engine/output_writer.h"

namespace glyphveil {

// Decides what one character becomes: markup and link syntax (tags, the quotes
// of a link value, line breaks) stay readable, everything else goes to the
// encoder. Also moves the tag and link state. Inline for the same reason as
// the encoder.
class CharacterRule {
public:
    CharacterRule(const EngineOptions& options, ConversionState& state, RandomSource& random,
                  OutputWriter& out)
        : options_(options), state_(state), out_(out), encoder_(options, state, random, out) {}

    // Writes the form of `c`, the unit of `text` at `at` (a double quote may
    // already have been read as an apostrophe), and returns how many units it
    // used: 2 for the CR of a CR LF pair (the pair is one line break), the
    // whole length of a character reference kept as markup, else 1.
    // `prefixActive`: c belongs to a URL prefix, which must stay URL syntax.
    GLYPHVEIL_FORCE_INLINE std::size_t Apply(char16_t c, std::u16string_view text, std::size_t at,
                                             bool prefixActive) {
        // A failed condition falls through to the general rule, never to the
        // next special case.
        switch (c) {
            case u'\r':
                if (at + 1 < text.size() && text[at + 1] == u'\n') {
                    PutLineBreak();
                    return 2;
                }
                break;
            case u'&':
                if (const std::size_t length = MarkupReferenceLength(text, at)) {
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
                break;
            case u'\'':
                // In script types the text's double quotes have become apostrophes.
                if (options_.IsScriptType() && state_.hrefPending) {
                    ToggleLinkValue();
                    out_.Put(c);
                    return 1;
                }
                break;
            case u'<':
                if (options_.TracksTags()) {
                    ++state_.tagDepth;
                    out_.Put(c);
                    return 1;
                }
                break;
            case u'>':
                if (options_.TracksTags()) {
                    --state_.tagDepth;
                    out_.Put(c);
                    return 1;
                }
                break;
            case u'@':
                // The one character harvesters look for is coded everywhere (in
                // tags, in type 3, never left plain by the mixed types), except
                // outside link values in the link-only mode.
                if (options_.onlyConvertHTMLTagElements && state_.inLinkValue != 1) {
                    out_.Put(c);
                } else {
                    encoder_.Encode(c, 1, false);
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
        ApplyGeneralRule(c, prefixActive);
        return 1;
    }

private:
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

    GLYPHVEIL_FORCE_INLINE void ApplyGeneralRule(char16_t c, bool prefixActive) {
        if (state_.inLinkValue != 1) {
            if (options_.onlyConvertHTMLTagElements || state_.tagDepth > 0 || KeptAsTwoByte(c)) {
                out_.Put(c);
            } else {
                encoder_.Encode(c, options_.encodeType, prefixActive);
            }
            return;
        }
        // A link value is converted although it stands inside a tag.
        if (KeptAsTwoByte(c)) {
            out_.Put(c);
        } else {
            encoder_.Encode(c, options_.encodeType, prefixActive || state_.fragmentSeen);
        }
    }

    // Units of 0x8000 and above always stay (kanji from U+8000, full-width
    // forms, both halves of a surrogate pair); with ConvertTwoByte off, so does
    // everything code page 932 writes in two bytes.
    bool KeptAsTwoByte(char16_t c) const {
        return c >= 0x8000 || (!options_.convertTwoByte && IsCp932DoubleByte(c));
    }

    void PutLineBreak() {
        if (!options_.insertBRTag) {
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
        } else {
            state_.inLinkValue = 1;
        }
    }

    const EngineOptions& options_;
    ConversionState& state_;
    OutputWriter& out_;
    CharacterEncoder encoder_;
};

}  // namespace glyphveil
