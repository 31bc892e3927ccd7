// SPDX-License-Identifier: MIT
// The breaks of a reveal-on-gesture page on arbitrary UTF-16 text: they must
// never fail, only ever add (or turn a JSON '@' into "\u0040"), never let a
// harvester read more than before, and leave nothing a second pass could break.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "riskcheck/fix/readable_breaks.h"
#include "riskcheck/harvest/harvest_check.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::size_t Readable(std::u16string_view page) {
    std::size_t count = 0;
    glyphveil::ForEachReadableMatch(
        page, [&](int, std::u16string_view, std::size_t, std::size_t) { ++count; });
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string page(size / 2, u'\0');
    if (!page.empty()) std::memcpy(page.data(), data, page.size() * 2);

    glyphveil::ReadableBreaks first;
    const std::u16string broken = glyphveil::BreakReadableAddresses(page, &first);
    Check(broken.size() >= page.size());
    Check(first.broken > 0 || broken == page);
    Check(Readable(broken) <= Readable(page));

    glyphveil::ReadableBreaks second;
    const std::u16string again = glyphveil::BreakReadableAddresses(broken, &second);
    Check(second.broken == 0 && again == broken);
    return 0;
}
