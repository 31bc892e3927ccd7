// SPDX-License-Identifier: MIT
// Fuzzes the conversion engine. The first four bytes choose the options and
// how the rest is used; the rest is read as UTF-16 units (little-endian):
//   byte 0: EncodeType  = byte % 9 - 1   (-1 .. 7, beyond both ends of the range)
//   byte 1: UseHexCode  = byte % 6 - 1   (-1 .. 4)
//   byte 2: bit 0 NotConvertHTMLTag, 1 ConvertINQuotes, 2 OnlyConvertHTMLTagElements,
//           3 ConvertTwoByte, 4 InsertBRTag, 5 split off a no-script text,
//           6 convert the text a second time on the same engine
//   byte 3: where the no-script text starts (per mille of the units)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/tessaron_core.h"

namespace {

// A script block must end exactly once: the first "</" of the result is the
// one of its own "</script>" (a text that could end it early is escaped).
void CheckScriptBlock(const std::u16string& result) {
    if (result.rfind(u"<script", 0) != 0) return;
    constexpr std::u16string_view kTail = u"\r\n//-->\r\n</script>";
    const std::size_t firstEnd = result.find(u"</");
    if (firstEnd == std::u16string::npos || firstEnd < 9 ||
        std::u16string_view(result).substr(firstEnd - 9, kTail.size()) != kTail) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint8_t flags = data[2];
    auto random = std::make_shared<glyphveil::RandomSource>(0x5EED);
    glyphveil::TessaronCore engine(random);
    engine.SetEncodeType(data[0] % 9 - 1);
    engine.SetUseHexCode(data[1] % 6 - 1);
    engine.SetNotConvertHTMLTag(flags & 1);
    engine.SetConvertINQuotes(flags & 2);
    engine.SetOnlyConvertHTMLTagElements(flags & 4);
    engine.SetConvertTwoByte(flags & 8);
    engine.SetInsertBRTag(flags & 16);

    std::u16string units;
    for (std::size_t i = 4; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    std::u16string_view text = units;
    std::u16string_view fallback;
    if (flags & 32) {
        const std::size_t split = units.size() * (data[3] % 201) / 200;
        text = std::u16string_view(units).substr(0, split);
        fallback = std::u16string_view(units).substr(split);
    }
    CheckScriptBlock(engine.ConvertStrings(text, fallback));
    if (flags & 64) CheckScriptBlock(engine.ConvertStrings(text, fallback));
    return 0;
}
