// SPDX-License-Identifier: MIT
#include "riskcheck/search_ma.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "frame/u16_text.h"

namespace glyphveil {
namespace {

// The characters a mail address is made of: A-Z a-z 0-9 - . _ . Anything
// outside ASCII (kana, full-width forms, characters code page 932 cannot write
// at all) ends an address, so no substitution of the code page can turn a
// foreign character into an address character.
constexpr std::array<bool, 128> MakeAddressTable() {
    std::array<bool, 128> table{};
    for (char16_t c = u'A'; c <= u'Z'; ++c) table[c] = true;
    for (char16_t c = u'a'; c <= u'z'; ++c) table[c] = true;
    for (char16_t c = u'0'; c <= u'9'; ++c) table[c] = true;
    table[u'-'] = table[u'.'] = table[u'_'] = true;
    return table;
}
constexpr std::array<bool, 128> kAddressChar = MakeAddressTable();

inline bool IsAddressChar(char16_t c) { return c < 128 && kAddressChar[c]; }

// Position of the first '@' at or after from, or text.size(). Pages are
// mostly free of at signs, so four units are tested per step.
std::size_t FindAtSign(std::u16string_view text, std::size_t from) {
    const std::size_t n = text.size();
    const char16_t* data = text.data();
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0001000100010001ull;
        constexpr std::uint64_t kHighs = 0x8000800080008000ull;
        constexpr std::uint64_t kAts = 0x0040004000400040ull;
        for (; i + 4 <= n; i += 4) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            const std::uint64_t x = word ^ kAts;  // a lane is zero where the unit is '@'
            const std::uint64_t found = (x - kOnes) & ~x & kHighs;
            // The lowest flagged lane is exact (borrows only run upwards).
            if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found)) / 16;
        }
    }
    for (; i < n; ++i)
        if (data[i] == u'@') return i;
    return n;
}

// Calls found(begin, end) for every address, in the order of their at signs.
template <class Found>
void ForEachAddress(std::u16string_view text, Found&& found) {
    const std::size_t n = text.size();
    std::size_t start = 0;  // the search never looks back before this
    for (;;) {
        const std::size_t at = FindAtSign(text, start);
        if (at >= n) return;
        std::size_t begin = at;
        while (begin > start && IsAddressChar(text[begin - 1])) --begin;
        std::size_t end = at + 1;
        while (end < n && IsAddressChar(text[end])) ++end;
        if (begin < at && end > at + 1) found(begin, end);
        // A domain part is never reused as the next local part.
        start = end;
    }
}

}  // namespace

void cSearchMA::SearchMailAddress(std::u16string_view strText, std::u16string& ResultBuffer) const {
    ForEachAddress(strText, [&](std::size_t begin, std::size_t end) {
        ResultBuffer.append(strText.substr(begin, end - begin));
        ResultBuffer.append(u"\r\n");
    });
}

void cSearchMA::SearchMailAddress(const QString& strText, QString& ResultBuffer) const {
    const std::u16string_view text = U16View(strText);
    ForEachAddress(text, [&](std::size_t begin, std::size_t end) {
        ResultBuffer.append(QStringView(text.data() + begin, static_cast<qsizetype>(end - begin)));
        ResultBuffer.append(QStringLiteral("\r\n"));
    });
}

std::vector<std::u16string_view> FindMailAddresses(std::u16string_view text) {
    std::vector<std::u16string_view> found;
    ForEachAddress(text, [&](std::size_t begin, std::size_t end) { found.push_back(text.substr(begin, end - begin)); });
    return found;
}

}  // namespace glyphveil
