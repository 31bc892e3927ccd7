// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/random_source.h"

namespace glyphveil {

// The "reveal on gesture" output (kEncodeReveal): a mail link whose address
// stands in the page only as a keyed payload in a data- attribute. A small
// inline script, written once before the first such link, builds the link's
// mailto: target (and, where the link showed the address, its content) on
// the first trusted gesture of a person on that link: a pointer over or
// down, a touch, a key press while it has focus, or focus by the keyboard.
// Until then the document holds no address at all, so a crawler that runs
// the page's scripts but acts on nothing reads none; nor does any decoding
// of references or percent codes, since the payload is hexadecimal digits.

// The per-page key. The payload of each unit is that unit XOR a key unit XOR
// a value of its position, so equal characters give different digits.
inline constexpr std::size_t kRevealKeyUnits = 8;
struct RevealKey {
    std::array<char16_t, kRevealKeyUnits> units{};
};
RevealKey DrawRevealKey(RandomSource& random);

// The attributes the output uses: the key on the script, the payloads on the
// links.
inline constexpr std::u16string_view kRevealKeyAttribute = u"data-reveal-key";
inline constexpr std::u16string_view kRevealMailAttribute = u"data-reveal-mail";
inline constexpr std::u16string_view kRevealTextAttribute = u"data-reveal-text";

// The key as written in the script's attribute (four lower-case hexadecimal
// digits a unit), and read back (nullopt for anything else).
std::u16string RevealKeyText(const RevealKey& key);
std::optional<RevealKey> ParseRevealKey(std::u16string_view text);

// A text as a payload: a marker unit the key must give back, then one unit
// per unit of text, each as four lower-case hexadecimal digits. Any text
// (surrogate pairs, line breaks, every character) and any length.
std::u16string EncodeRevealPayload(std::u16string_view text, const RevealKey& key);
// The text back; nullopt when the payload is not one made with this key
// (another conversion's link on the same page, or damaged digits).
std::optional<std::u16string> DecodeRevealPayload(std::u16string_view payload,
                                                  const RevealKey& key);

// The texts a reveal link shows, from the string table or the user.
struct RevealLinkTexts {
    std::u16string
        caption;           // plain text shown before the gesture where the link showed the address
    std::u16string title;  // plain text: how to reveal the address
    std::u16string noscript;  // HTML for browsers without scripts; empty for none
};

// The script element: the decoder and the document-wide gesture listeners.
// No eval, no document.write, no outside file; several on one page (texts
// converted apart and pasted together) each reveal only their own links.
std::u16string RevealScript(const RevealKey& key);

// What replaces a mail link's href attribute: href="#" (a link before the
// gesture: focusable by Tab, styled and announced as one), the payload of
// target (what follows "mailto:", query included), the payload of the link's
// original content when shownHtml is given, and the title when given.
std::u16string RevealAttributes(std::u16string_view target, const std::u16string_view* shownHtml,
                                std::u16string_view title, const RevealKey& key);

// A whole reveal link for an address that stood as text: it shows the
// caption and, once revealed, the address; the noscript text follows.
std::u16string RevealLinkForAddress(std::u16string_view address, const RevealLinkTexts& texts,
                                    const RevealKey& key);

// text with &, <, > and " written as references, for attribute values and
// text the output writes itself; every character beyond ASCII as a numeric
// reference too, so that a page in any encoding can hold it.
std::u16string EscapeRevealText(std::u16string_view text);
// The <noscript> element with the given HTML (beyond ASCII as references);
// nothing for an empty text.
void AppendRevealNoScript(std::u16string& out, std::u16string_view noscriptHtml);

// One page's reveal output: its key and texts, and whether its script is
// written yet (it must come before the first link that needs it).
class RevealPage {
public:
    RevealPage(RevealKey key, RevealLinkTexts texts) : key_(key), texts_(std::move(texts)) {}
    const RevealKey& Key() const { return key_; }
    const RevealLinkTexts& Texts() const { return texts_; }
    // The script the first time, then nothing.
    std::u16string ScriptOnce();
    bool ScriptWritten() const { return scriptWritten_; }

private:
    RevealKey key_;
    RevealLinkTexts texts_;
    bool scriptWritten_ = false;
};

}  // namespace glyphveil
