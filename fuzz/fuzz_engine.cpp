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

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A script block must end exactly once: the first "</" of the result is the
// one of its own "</script>" (a text that could end it early is escaped).
// Its strings hold no raw line break, and no surrogate pair is cut between
// two lines (the halves could not be written to a UTF-8 page).
void CheckScriptBlock(const std::u16string& result) {
    if (result.rfind(u"<script", 0) != 0) return;
    constexpr std::u16string_view kTail = u"\r\n//-->\r\n</script>";
    const std::size_t firstEnd = result.find(u"</");
    if (firstEnd == std::u16string::npos || firstEnd < 9 ||
        std::u16string_view(result).substr(firstEnd - 9, kTail.size()) != kTail) {
        std::abort();
    }
    constexpr std::u16string_view kLineStart = u"\r\ndocument.write(\"";
    constexpr std::u16string_view kLineEnd = u"\");";
    const std::u16string_view block = std::u16string_view(result).substr(0, firstEnd);
    char16_t lastOfPreviousLine = 0;
    for (std::size_t at = block.find(kLineStart); at != block.npos;
         at = block.find(kLineStart, at)) {
        at += kLineStart.size();
        std::size_t end = at;
        while (end < block.size() && block[end] != u'"') end += block[end] == u'\\' ? 2 : 1;
        if (end >= block.size() || block.substr(end, kLineEnd.size()) != kLineEnd) std::abort();
        const std::u16string_view line = block.substr(at, end - at);
        if (line.find_first_of(u"\r\n") != line.npos) std::abort();
        if (!line.empty()) {
            if (IsHighSurrogate(lastOfPreviousLine) && IsLowSurrogate(line.front())) std::abort();
            lastOfPreviousLine = line.back();
        }
        at = end;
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
