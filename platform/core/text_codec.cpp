// SPDX-License-Identifier: MIT
#include "platform/core/text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/core/cp932_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glyphveil::codec {
namespace {

// A byte that can't be decoded is kept as the lone low surrogate U+DC00 + byte.
// Only bytes 0x80..0xFF are ever escaped (every ASCII byte is valid in both
// encodings), so escapes live in U+DC80..U+DCFF and valid text never holds one
// on its own: a lone low surrogate can't come out of valid UTF-8 or CP932.
constexpr char16_t kEscapeBase = 0xDC00;

inline char16_t EscapeByte(unsigned char byte) { return static_cast<char16_t>(kEscapeBase + byte); }
inline bool IsEscape(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }
inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// ---------------------------------------------------------------- UTF-8

inline bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p (Unicode table 3-7: no overlong
// forms, no encoded surrogates, nothing above U+10FFFF), or 0 when there is none.
inline std::size_t WellFormedLength(const unsigned char* p, std::size_t left) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80) return 1;
    if (b0 < 0xC2) return 0;
    if (b0 < 0xE0) return (left >= 2 && IsContinuation(p[1])) ? 2 : 0;
    if (b0 < 0xF0) {
        if (left < 3) return 0;
        const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
        return (p[1] >= lo && p[1] <= hi && IsContinuation(p[2])) ? 3 : 0;
    }
    if (b0 < 0xF5) {
        if (left < 4) return 0;
        const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return (p[1] >= lo && p[1] <= hi && IsContinuation(p[2]) && IsContinuation(p[3])) ? 4 : 0;
    }
    return 0;
}

// Number of leading ASCII bytes from p, checked eight at a time.
inline std::size_t AsciiRun(const unsigned char* p, std::size_t left) {
    std::size_t n = 0;
    while (n + 8 <= left) {
        std::uint64_t word;
        std::memcpy(&word, p + n, 8);
        if (word & 0x8080808080808080ull) break;
        n += 8;
    }
    while (n < left && p[n] < 0x80) ++n;
    return n;
}

// ---------------------------------------------------------------- code page 932

constexpr std::uint8_t kNoLead = 0xFF;

// Lookup tables built once from the generated pairs.
struct Cp932Tables {
    // Lead byte -> row of `pairs`, or kNoLead.
    std::array<std::uint8_t, 256> leadRow{};
    // Row * 256 + trail -> unit; 0 where the pair is not a character.
    std::unique_ptr<char16_t[]> pairs;
    // Single bytes from 0x80: unit, or 0 when the byte is no character by itself.
    std::array<char16_t, 256> single{};
    // Unit -> bytes (below 0x100 one byte, else lead << 8 | trail); 0 = not writable.
    // Units below 0x80 are ASCII and handled before the lookup.
    std::unique_ptr<std::uint16_t[]> encode;

    Cp932Tables() {
        leadRow.fill(kNoLead);
        int rows = 0;
        for (int lead = 0x81; lead <= 0xFC; ++lead)
            if (lead <= 0x9F || lead >= 0xE0) leadRow[lead] = static_cast<std::uint8_t>(rows++);
        pairs = std::make_unique<char16_t[]>(static_cast<std::size_t>(rows) * 256);
        for (std::size_t i = 0; i < cp932::kDecodePairCount; ++i) {
            const auto& pair = cp932::kDecodePairs[i];
            const std::uint8_t row = leadRow[pair.bytes >> 8];
            if (row != kNoLead) pairs[row * 256u + (pair.bytes & 0xFF)] = pair.unit;
        }
        encode = std::make_unique<std::uint16_t[]>(0x10000);
        for (std::size_t i = 0; i < cp932::kEncodePairCount; ++i) {
            const auto& pair = cp932::kEncodePairs[i];
            encode[pair.unit] = pair.bytes;
            if (pair.bytes < 0x100 && pair.bytes >= 0x80 && single[pair.bytes] == 0)
                single[pair.bytes] = pair.unit;
        }
    }
};

const Cp932Tables& Tables() {
    static const Cp932Tables tables;
    return tables;
}

// Writes text through a raw pointer into memory with room for maxBytesPerUnit
// bytes per unit (a surrogate pair takes two units, so four bytes fit).
template <typename EncodeUnit>
bool EncodeRaw(std::u16string_view text, char* out, std::size_t& written, std::size_t* badIndex,
               EncodeUnit encodeUnit) {
    char* p = out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t used = encodeUnit(text, i, p);
        if (used == 0) {
            written = static_cast<std::size_t>(p - out);
            if (badIndex) *badIndex = i;
            return false;
        }
        i += used;
    }
    written = static_cast<std::size_t>(p - out);
    return true;
}

// Appends the encoded text in blocks, so the string grows geometrically and
// is never written byte by byte.
template <typename EncodeTo>
bool AppendBlocks(std::u16string_view text, std::string& out, std::size_t* badIndex,
                  std::size_t maxBytesPerUnit, EncodeTo encodeTo) {
    constexpr std::size_t kBlock = 16384;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = std::min(text.size(), i + kBlock);
        // Never split a surrogate pair between two blocks.
        if (end < text.size() && IsHighSurrogate(text[end - 1])) ++end;
        const std::size_t base = out.size();
        out.resize(base + (end - i) * maxBytesPerUnit);
        std::size_t written = 0;
        std::size_t bad = 0;
        const bool ok = encodeTo(text.substr(i, end - i), out.data() + base, written, &bad);
        out.resize(base + written);
        if (!ok) {
            if (badIndex) *badIndex = i + bad;
            return false;
        }
        i = end;
    }
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        i += AsciiRun(p + i, n - i);
        if (i >= n) break;
        const std::size_t len = WellFormedLength(p + i, n - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::u16string DecodeUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::u16string out(n, u'\0');  // never more units than bytes
    char16_t* o = out.data();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
#if defined(__SSE2__)
            // ASCII runs widened eight bytes at a time.
            while (i + 8 <= n) {
                const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i));
                if (_mm_movemask_epi8(eight) != 0) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                                 _mm_unpacklo_epi8(eight, _mm_setzero_si128()));
                o += 8;
                i += 8;
            }
#endif
            while (i < n && p[i] < 0x80) *o++ = p[i++];
            continue;
        }
        // Three-byte characters (Japanese text) checked inline, before the general case.
        if ((b0 & 0xF0) == 0xE0 && i + 2 < n) {
            const unsigned char b1 = p[i + 1];
            const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
            if (b1 >= lo && b1 <= hi && IsContinuation(p[i + 2])) {
                *o++ = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) |
                                             (p[i + 2] & 0x3F));
                i += 3;
                continue;
            }
        }
        switch (WellFormedLength(p + i, n - i)) {
            case 2:
                *o++ = static_cast<char16_t>(((b0 & 0x1F) << 6) | (p[i + 1] & 0x3F));
                i += 2;
                break;
            case 3:
                *o++ = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                             (p[i + 2] & 0x3F));
                i += 3;
                break;
            case 4: {
                const char32_t cp = ((b0 & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) |
                                    ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
                *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                i += 4;
                break;
            }
            default:
                *o++ = EscapeByte(b0);
                ++i;
                break;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::u16string DecodeCp932(std::string_view bytes) {
    const Cp932Tables& t = Tables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::u16string out(n, u'\0');  // never more units than bytes
    char16_t* o = out.data();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = b;
            ++i;
            continue;
        }
        const std::uint8_t row = t.leadRow[b];
        if (row != kNoLead && i + 1 < n) {
            const char16_t unit = t.pairs[row * 256u + p[i + 1]];
            if (unit != 0) {
                *o++ = unit;
                i += 2;
                continue;
            }
        }
        // A single character (half-width katakana), or a byte kept as an escape;
        // after a lone lead byte the next byte is decoded on its own.
        const char16_t single = row == kNoLead ? t.single[b] : 0;
        *o++ = single != 0 ? single : EscapeByte(b);
        ++i;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

bool EncodeUtf8To(std::u16string_view text, char* out, std::size_t& written,
                  std::size_t* badIndex) {
    // Pages are mostly ASCII (markup, and the references the encoder writes),
    // so eight or four units are checked and copied at a time; the rest goes
    // unit by unit.
    const char16_t* s = text.data();
    const std::size_t n = text.size();
    char* p = out;
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
        while (i + 8 <= n) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (_mm_movemask_epi8(
                    _mm_cmpeq_epi16(_mm_and_si128(units, nonAscii), _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(units, units));
            p += 8;
            i += 8;
        }
#endif
        while (i + 4 <= n) {
            std::uint64_t four;
            std::memcpy(&four, s + i, 8);
            if (four & 0xFF80FF80FF80FF80ull) break;
            p[0] = static_cast<char>(s[i]);
            p[1] = static_cast<char>(s[i + 1]);
            p[2] = static_cast<char>(s[i + 2]);
            p[3] = static_cast<char>(s[i + 3]);
            p += 4;
            i += 4;
        }
        if (i >= n) break;
        const char16_t u = s[i];
        if (u < 0x80) {
            *p++ = static_cast<char>(u);
            ++i;
        } else if (u < 0x800) {
            p[0] = static_cast<char>(0xC0 | (u >> 6));
            p[1] = static_cast<char>(0x80 | (u & 0x3F));
            p += 2;
            ++i;
        } else if (u < 0xD800 || u > 0xDFFF) {
            p[0] = static_cast<char>(0xE0 | (u >> 12));
            p[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            p[2] = static_cast<char>(0x80 | (u & 0x3F));
            p += 3;
            ++i;
        } else if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            const char32_t cp = 0x10000 + ((u - 0xD800u) << 10) + (s[i + 1] - 0xDC00u);
            p[0] = static_cast<char>(0xF0 | (cp >> 18));
            p[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            p[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            p[3] = static_cast<char>(0x80 | (cp & 0x3F));
            p += 4;
            i += 2;
        } else if (IsEscape(u)) {
            *p++ = static_cast<char>(u - kEscapeBase);
            ++i;
        } else {
            written = static_cast<std::size_t>(p - out);
            if (badIndex) *badIndex = i;
            return false;
        }
    }
    written = static_cast<std::size_t>(p - out);
    return true;
}

bool EncodeUtf8(std::u16string_view text, std::string& out, std::size_t* badIndex) {
    return AppendBlocks(text, out, badIndex, 3,
                        [](std::u16string_view t, char* o, std::size_t& w, std::size_t* b) {
                            return EncodeUtf8To(t, o, w, b);
                        });
}

bool EncodeCp932(std::u16string_view text, std::string& out, std::size_t* badIndex) {
    return AppendBlocks(text, out, badIndex, 2,
                        [](std::u16string_view t, char* o, std::size_t& w, std::size_t* b) {
                            return EncodeCp932To(t, o, w, b);
                        });
}

bool EncodeCp932To(std::u16string_view text, char* out, std::size_t& written,
                   std::size_t* badIndex) {
    const Cp932Tables& t = Tables();
    return EncodeRaw(text, out, written, badIndex,
                     [&t](std::u16string_view s, std::size_t i, char*& p) -> std::size_t {
                         const char16_t u = s[i];
                         if (u < 0x80) {
                             *p++ = static_cast<char>(u);
                             return 1;
                         }
                         if (IsEscape(u)) {
                             *p++ = static_cast<char>(u - kEscapeBase);
                             return 1;
                         }
                         const std::uint16_t bytes = t.encode[u];
                         if (bytes == 0) return 0;
                         if (bytes >= 0x100) *p++ = static_cast<char>(bytes >> 8);
                         *p++ = static_cast<char>(bytes & 0xFF);
                         return 1;
                     });
}

std::u16string DecodeAsciiBytes(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 0x80 ? char16_t{b} : EscapeByte(b);
    }
    return out;
}

bool EncodeAsciiBytes(std::u16string_view text, std::string& out, std::size_t* badIndex) {
    return AppendBlocks(text, out, badIndex, 1,
                        [](std::u16string_view t, char* o, std::size_t& w, std::size_t* b) {
                            return EncodeAsciiBytesTo(t, o, w, b);
                        });
}

bool EncodeAsciiBytesTo(std::u16string_view text, char* out, std::size_t& written,
                        std::size_t* badIndex) {
    return EncodeRaw(text, out, written, badIndex,
                     [](std::u16string_view s, std::size_t i, char*& p) -> std::size_t {
                         const char16_t u = s[i];
                         if (u < 0x80) {
                             *p++ = static_cast<char>(u);
                             return 1;
                         }
                         if (!IsEscape(u)) return 0;
                         *p++ = static_cast<char>(u - kEscapeBase);
                         return 1;
                     });
}

int Cp932Length(char16_t unit) {
    if (unit < 0x80 || IsEscape(unit)) return 1;
    const std::uint16_t bytes = Tables().encode[unit];
    if (bytes == 0) return 0;
    return bytes < 0x100 ? 1 : 2;
}

}  // namespace glyphveil::codec
