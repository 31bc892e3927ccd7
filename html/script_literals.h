// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphveil {

// The stretches of a script's code (the contents of a script element) whose
// characters the script sees as written, so that an escape such as "\u0040"
// written there would change what the script does: the text of tagged
// template literals (String.raw`a@b.org`, html`...`: the tag function may
// read the raw text). Ordinary string literals, untagged template literals,
// regular expressions and comments read "\u0040" as an at sign (or ignore it)
// and are not listed. Where the scanner loses track (an unterminated
// literal) the rest of the code is listed, so nothing uncertain is rewritten.
// Pairs of (begin, end) offsets into code, in order.
std::vector<std::pair<std::size_t, std::size_t>> RawScriptText(std::u16string_view code);

}  // namespace glyphveil
