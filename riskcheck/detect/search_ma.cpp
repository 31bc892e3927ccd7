// SPDX-License-Identifier: MIT
#include "riskcheck/detect/search_ma.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "frame/u16_text.h"
#include "html/html_tag.h"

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

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsLabelChar(char16_t c) { return IsLetter(c) || (c >= u'0' && c <= u'9') || c == u'-'; }

// The end of the domain that starts at begin, within the run of address
// characters up to end: dot-separated labels, ending after the letters of
// the last label that starts with two or more letters (a top-level domain).
// What follows in the run is no part of it: a sentence's full stop, the "--"
// of a comment's end ("web@example.org-->"), digits or a hyphen after the
// top-level letters. Returns begin when there is no such domain
// ("localhost", "3", "b", "example.o2", "b..com").
std::size_t DomainEnd(std::u16string_view text, std::size_t begin, std::size_t end) {
    std::size_t i = begin;
    while (i < end && IsLabelChar(text[i])) ++i;
    if (i == begin) return begin;
    std::size_t domainEnd = begin;
    while (i + 1 < end && text[i] == u'.' && IsLabelChar(text[i + 1])) {
        const std::size_t label = i + 1;
        std::size_t j = label;
        while (j < end && IsLetter(text[j])) ++j;
        if (j - label >= 2) domainEnd = j;
        while (j < end && IsLabelChar(text[j])) ++j;
        i = j;
    }
    return domainEnd;
}

// Calls found(begin, end, fileName) for every address, in the order of their
// at signs. The local part is the run of address characters before the at
// sign, without leading dots and hyphens (so "<!--ab@example.org" never takes
// the comment's own dashes); the domain as DomainEnd cuts it.
template <class Found>
void ForEachAddress(std::u16string_view text, Found&& found) {
    const std::size_t n = text.size();
    std::size_t start = 0;  // the search never looks back before this
    for (;;) {
        const std::size_t at = FindAtSign(text, start);
        if (at >= n) return;
        std::size_t begin = at;
        while (begin > start && IsAddressChar(text[begin - 1])) --begin;
        while (begin < at && (text[begin] == u'.' || text[begin] == u'-')) ++begin;
        std::size_t runEnd = at + 1;
        while (runEnd < n && IsAddressChar(text[runEnd])) ++runEnd;  // DomainEnd cuts it
        const std::size_t end = DomainEnd(text, at + 1, runEnd);
        const bool address = begin < at && end > at + 1;
        if (address) found(begin, end, LooksLikeFileName(text.substr(begin, end - begin)));
        // A domain is never reused as the next local part; what followed it
        // may be one ("ab@cd.com-ef@gh.com" names two addresses, as a
        // harvester reads it), and so may what stands after an at sign
        // without a domain ("ab@cd@ef.com" names cd@ef.com).
        start = address ? end : at + 1;
    }
}

}  // namespace

void cSearchMA::SearchMailAddress(std::u16string_view strText, std::u16string& ResultBuffer) const {
    ForEachAddress(strText, [&](std::size_t begin, std::size_t end, bool fileName) {
        if (fileName) return;
        ResultBuffer.append(strText.substr(begin, end - begin));
        ResultBuffer.append(u"\r\n");
    });
}

void cSearchMA::SearchMailAddress(const QString& strText, QString& ResultBuffer) const {
    const std::u16string_view text = U16View(strText);
    ForEachAddress(text, [&](std::size_t begin, std::size_t end, bool fileName) {
        if (fileName) return;
        ResultBuffer.append(QStringView(text.data() + begin, static_cast<qsizetype>(end - begin)));
        ResultBuffer.append(QStringLiteral("\r\n"));
    });
}

std::vector<std::u16string_view> FindMailAddresses(std::u16string_view text, FileNames fileNames) {
    std::vector<std::u16string_view> found;
    ForEachAddress(text, [&](std::size_t begin, std::size_t end, bool fileName) {
        if (!fileName || fileNames == FileNames::kKept)
            found.push_back(text.substr(begin, end - begin));
    });
    return found;
}

void ForEachMailAddress(std::u16string_view text,
                        const std::function<void(std::size_t, std::size_t)>& found) {
    ForEachAddress(text, [&](std::size_t begin, std::size_t end, bool fileName) {
        if (!fileName) found(begin, end);
    });
}

bool LooksLikeFileName(std::u16string_view address) {
    static constexpr std::array<std::u16string_view, 20> kExtensions{
        u"png",  u"jpg",  u"jpeg", u"gif",  u"webp", u"svg", u"bmp", u"ico", u"avif", u"tif",
        u"tiff", u"apng", u"css",  u"scss", u"less", u"js",  u"mjs", u"map", u"jxl",  u"heic"};
    const std::size_t at = address.find(u'@');
    if (at == std::u16string_view::npos) return false;
    std::u16string_view domain = address.substr(at + 1);
    // A sentence's full stop sticks to an item the user typed; it is no part of the name.
    while (!domain.empty() && domain.back() == u'.') domain.remove_suffix(1);
    const std::size_t dot = domain.rfind(u'.');
    if (dot == std::u16string_view::npos) return false;
    const std::u16string_view extension = domain.substr(dot + 1);
    for (std::u16string_view known : kExtensions)
        if (EqualsIgnoringAsciiCase(extension, known)) return true;
    return false;
}

}  // namespace glyphveil
