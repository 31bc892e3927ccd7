// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

namespace glyphveil {

// The one reading of a page's charset declaration, for its bytes before they
// are decoded and for its text after: an XML declaration at the very start
// (<?xml version="1.0" encoding="iso-8859-1"?>, after a byte-order mark in a
// text), else the first <meta charset=...> or <meta http-equiv ...
// content="...; charset=..."> outside a comment in the first 1,024 units,
// where a browser looks before it decodes the page. Lower case, or empty.
std::string DeclaredCharset(std::string_view bytes);
std::string DeclaredCharset(std::u16string_view page);

// The encoding the XML declaration at the start of page names (after a
// byte-order mark), lower case, or empty.
std::u16string XmlDeclaredEncoding(std::u16string_view page);

// True when page declares its charset as DeclaredCharset reads it, anywhere
// in the page (a browser that meets a later declaration switches to it), or
// starts with a byte-order mark.
bool DeclaresCharset(std::u16string_view page);

// A page without a byte-order mark, <meta charset> or http-equiv
// Content-Type charset is decoded by a browser from a guess at its bytes; a
// rewritten page has other bytes, so the guess may change (UTF-8 read as
// ISO-8859-4) and the text shows garbled. When page declares no charset and
// holds anything beyond ASCII, inserts <meta charset="label"> at the start of
// its head (right after the <head> tag), or before its first content when the
// head tag comes later or not at all, and returns true. label names the
// encoding the page is written in ("utf-8", "shift_jis").
bool DeclareCharset(std::u16string& page, std::u16string_view label);

}  // namespace glyphveil
