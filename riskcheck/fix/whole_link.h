// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/script_output.h"

namespace glyphveil {

// A mail link that a script block may write whole: from the '<' of its start
// tag to one past the '>' of its end tag.
struct WholeLink {
    std::size_t begin;
    std::size_t contentBegin;  // one past the start tag's '>'
    std::size_t contentEnd;    // the '<' of the end tag
    std::size_t end;
    // The value of the start tag's (first) href attribute; whether the tag
    // has a title of its own.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    bool hasTitle = false;
};

// Tells whether an address is one the fix is to hide.
using AddressTest = std::function<bool(std::u16string_view address)>;

// The <a> elements of page, in page order, whose href is a "mailto:" value
// that holds an address isFixed accepts (anywhere in it), that stand where HTML's
// own rules hold (not inside svg or math, noscript or template, nor inside
// another link), whose start tag is complete and whose content holds only
// text, character references and the tags of simple inline elements up to
// its own "</a>". Written by document.write, such an element becomes the
// same element; anything else (scripts, forms, frames, comments, raw text,
// other links) could run, nest or be read differently, so those links keep
// their separate forms. One pass of the lexer: linear in the page.
std::vector<WholeLink> FindWholeLinks(std::u16string_view page, const AddressTest& isFixed);

}  // namespace glyphveil
