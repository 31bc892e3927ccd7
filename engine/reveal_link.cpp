// SPDX-License-Identifier: MIT
#include "engine/reveal_link.h"

namespace glyphveil {
namespace {

// The first unit of every payload, once decoded: a script whose key gives
// anything else leaves the link to the script that wrote it.
constexpr char16_t kPayloadMarker = 0x5256;

// Mixed into each unit by its place, so that "aaaa" gives four different
// groups of digits and the key's period shows nowhere.
constexpr char16_t PlaceValue(std::size_t i) {
    return static_cast<char16_t>((i * 40503u + 31153u) & 0xFFFFu);
}

void AppendHex4(std::u16string& out, char16_t unit) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::optional<char16_t> ReadHex4(std::u16string_view text, std::size_t at) {
    unsigned value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const int digit = HexValue(text[at + k]);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(value);
}

char16_t Mask(const RevealKey& key, std::size_t i) {
    return static_cast<char16_t>(key.units[i % kRevealKeyUnits] ^ PlaceValue(i));
}

// The decoder mirrors DecodeRevealPayload; the listeners take only trusted
// events, so a crawler's dispatchEvent or click() reveals nothing. A focus
// event is trusted even when a script's focus() caused it, so focus counts
// only right after a trusted key press (Tab): focus by the keyboard.
// The key is read from the script's own attribute, so the code is the same
// on every page. Written on one line: nothing in it may end the script
// element early or need the page's parser to read it, and it holds no '<'
// and no '&', so that the page stays well-formed XML where it was (XHTML
// markup in an HTML file, which a server might still send as XML).
constexpr std::u16string_view kScriptCode =
    u"(function(){var s=document.currentScript,k=s?s.getAttribute('data-reveal-key'):null;"
    u"if(!k||k.length!==32)return;"
    u"function h(t,i){return parseInt(t.substr(4*i,4),16)}"
    u"function d(t){if(!t||t.length%4)return null;var o='',i,c;"
    u"for(i=0;t.length>4*i;i++){c=h(t,i)^h(k,i%8)^((i*40503+31153)%65536);"
    u"if(i)o+=String.fromCharCode(c);else if(c!==21078)return null}return o}"
    u"var t0=-1e9;"
    u"function r(e){if(!e.isTrusted)return;if(e.type==='keydown')t0=e.timeStamp;"
    u"else if(e.type==='focusin'){if(e.timeStamp-t0>1000)return}var a=e.target;"
    u"a=a?(a.closest?a.closest('a[data-reveal-mail]'):null):null;if(!a)return;"
    u"var m=d(a.getAttribute('data-reveal-mail'));if(m===null)return;"
    u"var "
    u"t=a.getAttribute('data-reveal-text');if(t!==null){t=d(t);if(t===null)return;a.innerHTML=t}"
    u"a.href='mailto:'+m;a.removeAttribute('data-reveal-mail');a.removeAttribute('data-reveal-text'"
    u")}"
    u"['pointerover','pointerdown','touchstart','keydown','focusin'].forEach(function(n){"
    u"document.addEventListener(n,r,{capture:true,passive:true})})})();";

void AppendAttribute(std::u16string& out, std::u16string_view name, std::u16string_view value) {
    out += u' ';
    out += name;
    out += u"=\"";
    out += value;
    out += u'"';
}

}  // namespace

RevealKey DrawRevealKey(RandomSource& random) {
    RevealKey key;
    for (char16_t& unit : key.units) unit = static_cast<char16_t>(random.Draw(0x10000u));
    return key;
}

std::u16string RevealKeyText(const RevealKey& key) {
    std::u16string out;
    out.reserve(4 * kRevealKeyUnits);
    for (char16_t unit : key.units) AppendHex4(out, unit);
    return out;
}

std::optional<RevealKey> ParseRevealKey(std::u16string_view text) {
    if (text.size() != 4 * kRevealKeyUnits) return std::nullopt;
    RevealKey key;
    for (std::size_t i = 0; i < kRevealKeyUnits; ++i) {
        const std::optional<char16_t> unit = ReadHex4(text, 4 * i);
        if (!unit) return std::nullopt;
        key.units[i] = *unit;
    }
    return key;
}

std::u16string EncodeRevealPayload(std::u16string_view text, const RevealKey& key) {
    std::u16string out;
    out.reserve(4 * (text.size() + 1));
    AppendHex4(out, static_cast<char16_t>(kPayloadMarker ^ Mask(key, 0)));
    for (std::size_t i = 0; i < text.size(); ++i)
        AppendHex4(out, static_cast<char16_t>(text[i] ^ Mask(key, i + 1)));
    return out;
}

std::optional<std::u16string> DecodeRevealPayload(std::u16string_view payload,
                                                  const RevealKey& key) {
    if (payload.size() < 4 || payload.size() % 4 != 0) return std::nullopt;
    const std::optional<char16_t> marker = ReadHex4(payload, 0);
    if (!marker || (*marker ^ Mask(key, 0)) != kPayloadMarker) return std::nullopt;
    std::u16string text;
    text.reserve(payload.size() / 4 - 1);
    for (std::size_t i = 1; 4 * i < payload.size(); ++i) {
        const std::optional<char16_t> unit = ReadHex4(payload, 4 * i);
        if (!unit) return std::nullopt;
        text += static_cast<char16_t>(*unit ^ Mask(key, i));
    }
    return text;
}

namespace {

// Everything beyond ASCII as a numeric reference: a page in any encoding
// (one that can't write kana, or whose non-ASCII bytes are not rewritten)
// can hold the texts, and the browser shows them the same.
void AppendAsciiOnly(std::u16string& out, std::u16string_view text, bool escapeMarkup) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (escapeMarkup) {
            switch (c) {
                case u'&':
                    out += u"&amp;";
                    continue;
                case u'<':
                    out += u"&lt;";
                    continue;
                case u'>':
                    out += u"&gt;";
                    continue;
                case u'"':
                    out += u"&quot;";
                    continue;
                default:
                    break;
            }
        }
        if (c < 0x80) {
            out += static_cast<char16_t>(c);
            continue;
        }
        out += u"&#";
        for (char16_t digit : std::to_string(static_cast<std::uint32_t>(c))) out += digit;
        out += u';';
    }
}

}  // namespace

std::u16string EscapeRevealText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    AppendAsciiOnly(out, text, true);
    return out;
}

void AppendRevealNoScript(std::u16string& out, std::u16string_view noscriptHtml) {
    if (noscriptHtml.empty()) return;
    out += u"<noscript>";
    AppendAsciiOnly(out, noscriptHtml, false);
    out += u"</noscript>";
}

std::u16string RevealScript(const RevealKey& key) {
    std::u16string out = u"<script";
    AppendAttribute(out, kRevealKeyAttribute, RevealKeyText(key));
    out += u'>';
    out += kScriptCode;
    out += u"</script>";
    return out;
}

std::u16string RevealAttributes(std::u16string_view target, const std::u16string_view* shownHtml,
                                std::u16string_view title, const RevealKey& key) {
    std::u16string out = u"href=\"#\"";
    AppendAttribute(out, kRevealMailAttribute, EncodeRevealPayload(target, key));
    if (shownHtml) AppendAttribute(out, kRevealTextAttribute, EncodeRevealPayload(*shownHtml, key));
    if (!title.empty()) AppendAttribute(out, u"title", EscapeRevealText(title));
    return out;
}

std::u16string RevealLinkForAddress(std::u16string_view address, const RevealLinkTexts& texts,
                                    const RevealKey& key) {
    const std::u16string shown = EscapeRevealText(address);
    const std::u16string_view shownView = shown;
    std::u16string out = u"<a ";
    out += RevealAttributes(address, &shownView, texts.title, key);
    out += u'>';
    out += EscapeRevealText(texts.caption);
    out += u"</a>";
    AppendRevealNoScript(out, texts.noscript);
    return out;
}

std::u16string RevealPage::ScriptOnce() {
    if (scriptWritten_) return {};
    scriptWritten_ = true;
    return RevealScript(key_);
}

}  // namespace glyphveil
