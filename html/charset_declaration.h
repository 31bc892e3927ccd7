// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

namespace glyphveil {

// A page without a byte-order mark, <meta charset> or http-equiv
// Content-Type charset is decoded by a browser from a guess at its bytes; a
// rewritten page has other bytes, so the guess may change (UTF-8 read as
// ISO-8859-4) and the text shows garbled. When page declares no charset and
// holds anything beyond ASCII, inserts <meta charset="label"> at the start of
// its head (right after the <head> tag), or before its first content when the
// head tag comes later or not at all, and returns true. label names the
// encoding the page is written in ("utf-8", "shift_jis").
bool DeclareCharset(std::u16string& page, std::u16string_view label);

// True when page declares its charset (a <meta> with charset, or http-equiv
// Content-Type whose content names one, or an XML declaration with an
// encoding) or starts with a byte-order mark.
bool DeclaresCharset(std::u16string_view page);

}  // namespace glyphveil
