// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>

#include "engine/reveal_link.h"
#include "engine/tessaron_core.h"

namespace glyphveil {

// The string table's texts of a reveal link: the neutral caption, the title
// that says how to reveal the address, and the text for browsers without
// scripts.
RevealLinkTexts DefaultRevealTexts();

// A text converted with the output type the engine holds, as every window,
// the clipboard agent and --encode convert: kEncodeReveal turns each mail
// link and each address shown as text into a link revealed on a person's
// gesture, with its script in front of the first (the rest of the text as it
// was: no character of it hides an address any more); noScript, when not
// empty, replaces the default no-script text. Every other type is the
// engine's own conversion.
std::u16string ConvertWithOutputType(TessaronCore& engine, std::u16string_view text,
                                     std::u16string_view noScript = {});

}  // namespace glyphveil
