// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace glyphveil::test {

// What a browser makes of a page, as far as these tests need it: shown text
// with its references decoded, each tag with its name and decoded attribute
// values (href values also with percent codes of unreserved characters and '@'
// decoded), comments (with "&#64;" read as '@') and script/style contents as
// written. Two pages with equal views look and work the same.
std::vector<std::u16string> BrowserView(std::u16string_view page);

// Decodes the character references of a stretch of text (inAttribute: the
// attribute-value rule for legacy names without ';').
std::u16string DecodeReferences(std::u16string_view text, bool inAttribute);

// Readable form of a view, for failure messages.
std::string Describe(const std::vector<std::u16string>& view);

std::u16string U16(std::string_view utf8);
std::string U8(std::u16string_view text);

}  // namespace glyphveil::test
