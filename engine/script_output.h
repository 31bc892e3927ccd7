// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random_source.h"

namespace glyphveil {

// L / 2 rounded to the nearest whole number, a half going to the even
// neighbour: the largest chunk of a script block over L units.
std::uint64_t HalfToEven(std::uint64_t length);

// Appends `chunk` as the inside of a double-quoted JavaScript string that sits
// in an HTML script element, escaping what JavaScript or the HTML tokenizer
// would misread, so the string writes `chunk` with every line break (CR LF,
// CR, LF) as one LF. `next` is the unit that follows the chunk in the text (0
// at its end): a CR that ends the chunk adds nothing when an LF follows.
void AppendScriptStringText(std::u16string& out, std::u16string_view chunk, char16_t next);

// The script block that writes `converted` in document.write lines of random
// length (1 to HalfToEven(L) units each, at least one line; a line that would
// end between the halves of a surrogate pair takes the second half too),
// where a line ends inside every at sign's code (AtSignCuts): a line cut at
// random could hold "A&#64;mail.example.com", which a harvester that decodes
// references reads as an address, a fragment of the real one with its domain.
std::u16string BuildScriptBlock(std::u16string_view converted, RandomSource& random);

// A stretch of the converted text that some line must end in: from begin to
// end, both included as places where one line ends and the next begins.
struct ScriptCut {
    std::size_t begin;
    std::size_t end;
};

// The stretches of converted that a reader of character references or
// percent codes reads as an at sign ("@", "&#64;", "&#x40;", "%40" ...), in
// order: a script line ending in each keeps every address apart.
std::vector<ScriptCut> AtSignCuts(std::u16string_view converted);

// The same, where every cut (in order, not overlapping, each begin < end)
// holds the end of a line: a line that would run over a whole cut ends at a
// random place inside it instead. Keeps a text that the block writes together
// (an address written with its link) from standing whole on one line.
std::u16string BuildScriptBlock(std::u16string_view converted, RandomSource& random,
                                std::span<const ScriptCut> cuts);

// Appends the <noscript> element with the converted fallback text; on its own
// line when a script block comes before it.
void AppendNoScriptElement(std::u16string& out, std::u16string_view convertedFallback);

}  // namespace glyphveil
