// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace glyphveil {

// How a fix sees the places of a page (AtSignContext values, address_fix.h).
// scriptBlocks: the fix writes script blocks (a script output type); then
// text where a script block would not run where it stands (inside template
// or noscript, or anywhere when the page's policy forbids inline scripts)
// takes references like a comment. Inside a script, the raw text of a tagged
// template literal is left alone: an escape there would change what the
// script reads.

// linksWritten: the shown-text form is a link of its own (reveal on
// gesture), which can't stand inside another link: text inside an <a>
// element takes references like a comment.

// The context class of every unit of the page.
std::vector<std::uint8_t> ClassifyPage(std::u16string_view page, bool scriptBlocks,
                                       bool linksWritten = false);

// The context class of every at sign of the page, in order: when every
// pattern is anchored at its '@', these are the only units whose context is
// ever asked for (one byte per at sign instead of one per unit).
std::vector<std::uint8_t> ClassifyAtSigns(std::u16string_view page, bool scriptBlocks,
                                          bool linksWritten = false);

// ClassifyPage for the delete method: the values of a tag's attributes
// (from their '=') are text, where a notice may stand; the rest of a tag
// stays kInTag.
std::vector<std::uint8_t> ClassifyPageForDeletion(std::u16string_view page);

// For every at sign of the page, in order: true when it stands in a tag but
// in no attribute value (a tag's or an attribute's name), where no text may
// take its place without changing the tag.
std::vector<bool> AtSignsInTagOutsideValues(std::u16string_view page);

}  // namespace glyphveil
