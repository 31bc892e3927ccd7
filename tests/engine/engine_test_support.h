// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tessaron_core.h"

namespace glyphveil::test {

// The options a test sets; everything else stays at the engine's defaults.
struct EngineSetup {
    std::int32_t encodeType = 0;
    std::int32_t useHexCode = 0;
    bool notConvertHTMLTag = false;
    bool convertINQuotes = false;
    bool onlyConvertHTMLTagElements = false;
    bool convertTwoByte = true;
    bool insertBRTag = false;
};

// A fresh engine with a fixed-seed source.
TessaronCore MakeEngine(const EngineSetup& setup, std::uint64_t seed = 1);

// UTF-8 for failure messages.
std::string Utf8(std::u16string_view text);

// Undoes the engine's coding as a browser would read it: "&#NN;", "&#xHH;",
// the 100 entity names, "%HH" (only for texts without a raw '%'), and with
// `insertBRTag` the "<br />" after each CR LF (the script types put "<br />"
// in place of the CR LF; see ExpectedScriptText).
std::u16string DecodeReferences(std::u16string_view coded, bool insertBRTag);

// A parsed script result: the chunk each document.write line writes (escapes
// undone), and the <noscript> text when there is one. `error` is empty when
// the block has exactly the expected frame and every line is a well-formed
// JavaScript string that cannot end the script element early.
struct ParsedScript {
    std::vector<std::u16string> chunks;
    std::optional<std::u16string> noScript;
    std::string error;

    std::u16string Joined() const;
};
ParsedScript ParseScriptResult(std::u16string_view result);

}  // namespace glyphveil::test
