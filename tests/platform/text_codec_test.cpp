// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/core/cp932_tables.h"
#include "platform/core/text_codec.h"

namespace glyphveil::codec {
namespace {

using namespace std::string_literals;

std::string Utf8Of(std::u16string_view text) {
    std::string out;
    EXPECT_TRUE(EncodeUtf8(text, out));
    return out;
}

std::string Cp932Of(std::u16string_view text) {
    std::string out;
    EXPECT_TRUE(EncodeCp932(text, out));
    return out;
}

struct DecodeCase {
    std::string bytes;
    std::u16string text;
    bool valid;  // for UTF-8: well-formed
};

// Well-formed and ill-formed UTF-8; every byte of an ill-formed sequence becomes
// its own escape U+DC00 + byte.
const DecodeCase kUtf8Cases[] = {
    {"", u"", true},
    {"abc"s, u"abc", true},
    {"a\0b"s, u"a\0b"s, true},
    {"\xC3\xA9", u"\u00E9", true},
    {"\xE3\x81\x82", u"\u3042", true},
    {"\xEF\xBF\xBF", u"\uFFFF", true},
    {"\xF0\x9F\x98\x80", u"\U0001F600", true},
    {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
    {"\x80", u"\xDC80", false},                                  // lone continuation
    {"\xFF\xFE", u"\xDCFF\xDCFE", false},                        // never in UTF-8
    {"\xC0\x80", u"\xDCC0\xDC80", false},                        // overlong NUL
    {"\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF", false},              // overlong
    {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80", false},              // encoded surrogate
    {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80", false},              // encoded escape stays bytes
    {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80", false},    // above U+10FFFF
    {"\xE3\x81", u"\xDCE3\xDC81", false},                        // cut short at the end
    {"\xE3\x81x", u"\xDCE3\xDC81x", false},                      // cut short before ASCII
    {"ab\xE3\x81\x82\x82\xA0", u"ab\u3042\xDC82\xDCA0", false},  // Shift_JIS after UTF-8
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, DecodesEscapesAndEncodesBackToTheSameBytes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.text);
    EXPECT_EQ(Utf8Of(c.text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Decode, ::testing::ValuesIn(kUtf8Cases));

const DecodeCase kCp932Cases[] = {
    {"abc\\~"s, u"abc\\~", true},
    {"a\0b"s, u"a\0b"s, true},
    {"\x82\xA0\x88\x9F", u"\u3042\u4E9C", true},                         // あ亜
    {"\xB1\xDF", u"\uFF71\uFF9F", true},                                 // half-width katakana
    {"\xF0\x40", u"\uE000", true},                                       // user-defined area
    {"\x80\xA0\xFD\xFE\xFF", u"\xDC80\xDCA0\xDCFD\xDCFE\xDCFF", false},  // no character
    {"\x81 ", u"\xDC81 ", false},                                        // lead byte, bad trail
    {"\x82", u"\xDC82", false},                                          // lead byte at the end
    {"\x85\x40", u"\xDC85@", false},                                     // pair without a character
    {"\x85\x82\xA0", u"\xDC85\u3042", false},                            // trail starts a new pair
    {"\xE0\x7F", u"\xDCE0\x7F", false},                                  // 7F is never a trail
};

class Cp932Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Cp932Decode, DecodesEscapesAndEncodesBackToTheSameBytes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeCp932(c.bytes), c.text);
    EXPECT_EQ(Cp932Of(c.text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, Cp932Decode, ::testing::ValuesIn(kCp932Cases));

// Every double-byte character of the table decodes to its unit, and writing that
// unit gives bytes that read back as the same unit (duplicates such as the NEC
// and IBM copies of a kanji are written in their one canonical form).
TEST(Cp932Tables, EveryPairDecodesAndItsCharacterRoundTrips) {
    for (std::size_t i = 0; i < cp932::kDecodePairCount; ++i) {
        const auto& pair = cp932::kDecodePairs[i];
        const std::string bytes{static_cast<char>(pair.bytes >> 8),
                                static_cast<char>(pair.bytes & 0xFF)};
        const std::u16string text = DecodeCp932(bytes);
        ASSERT_EQ(text, std::u16string(1, pair.unit)) << std::hex << pair.bytes;
        ASSERT_EQ(DecodeCp932(Cp932Of(text)), text) << std::hex << pair.bytes;
        ASSERT_EQ(Cp932Length(pair.unit), 2) << std::hex << pair.bytes;
    }
}

TEST(Cp932Encode, WritesDuplicatesAndJisLookAlikesInTheirCodePage932Form) {
    EXPECT_EQ(Cp932Of(DecodeCp932("\x87\x9A")), "\x81\xE6");  // ∵, NEC row 13 copy
    EXPECT_EQ(Cp932Of(DecodeCp932("\xED\x40")), "\xFA\x5C");  // 纊, NEC-selected copy
    EXPECT_EQ(Cp932Of(DecodeCp932("\xEE\xEF")), "\xFA\x40");  // ⅰ, NEC-selected copy
    EXPECT_EQ(Cp932Of(DecodeCp932("\xFA\x4A")), "\x87\x54");  // Ⅰ, IBM copy of NEC row 13
    EXPECT_EQ(Cp932Of(u"\u301C"), "\x81\x60");                // wave dash
    EXPECT_EQ(Cp932Of(u"\u2212"), "\x81\x7C");                // minus sign
}

struct EncodeFailure {
    std::u16string text;
    bool utf8;
    bool cp932;
    std::size_t badIndex;  // index the failing encoder reports
};

// Units an encoding can't hold make it fail and name their index; escapes
// (U+DC80..U+DCFF) always encode to their byte.
TEST(Encode, FailsOnUnitsTheEncodingCannotHoldAndNamesTheFirst) {
    const EncodeFailure cases[] = {
        {u"ab\u00E9", true, false, 2},     // é: not in code page 932
        {u"a\U0001F600", true, false, 1},  // astral: never in code page 932
        {u"x\xD800y", false, false, 1},    // lone high surrogate
        {u"xy\xD800", false, false, 2},    // lone high surrogate at the end
        {u"x\xDC7Fy", false, false, 1},    // lone low surrogate below the escapes
        {u"\xDD00", false, false, 0},      // lone low surrogate above the escapes
        {u"\xDC80\xDCFF", true, true, 0},  // escapes
        {u"\u3042\uFF71", true, true, 0},
    };
    for (const auto& c : cases) {
        std::string out = "kept";
        std::size_t bad = 99;
        EXPECT_EQ(EncodeUtf8(c.text, out, &bad), c.utf8);
        if (!c.utf8) {
            EXPECT_EQ(bad, c.badIndex);
        }
        EXPECT_EQ(out.substr(0, 4), "kept");  // appends, never replaces
        out = "kept";
        bad = 99;
        EXPECT_EQ(EncodeCp932(c.text, out, &bad), c.cp932);
        if (!c.cp932) {
            EXPECT_EQ(bad, c.badIndex);
        }
        EXPECT_EQ(out.substr(0, 4), "kept");
    }
}

TEST(Cp932Length, CountsBytesPerUnit) {
    const std::pair<char16_t, int> cases[] = {
        {u'a', 1},      {u'\0', 1},     {u'\uFF71', 1}, {u'\xDC85', 1},  // ASCII, katakana, escape
        {u'\u3042', 2}, {u'\u4E9C', 2}, {u'\u00A7', 2},                  // あ 亜 §
        {u'\u00E9', 0}, {u'\xD800', 0}, {u'\xDC00', 0},                  // é, surrogates
    };
    for (const auto& [unit, length] : cases) EXPECT_EQ(Cp932Length(unit), length) << int(unit);
}

// Both encoders work in blocks; a surrogate pair or a failure that falls on a
// block border must come out as if there were none.
TEST(Encode, SurrogatePairsAndFailuresAcrossBlockBorders) {
    for (std::size_t at : {16382u, 16383u, 16384u, 32767u}) {
        std::u16string text(at, u'a');
        text += u"\U0001F600tail";
        const std::string bytes = Utf8Of(text);
        EXPECT_EQ(bytes, std::string(at, 'a') + "\xF0\x9F\x98\x80tail") << at;
        std::string out;
        std::size_t bad = 0;
        EXPECT_FALSE(EncodeCp932(text, out, &bad));
        EXPECT_EQ(bad, at);
    }
}

// The encoders and decoder copy ASCII several units at a time: a character
// of every length, at every place around such runs, comes out as unit by unit.
TEST(Utf8, EveryCharacterLengthAtEveryPlaceInAsciiRuns) {
    const std::pair<std::u16string_view, std::string_view> specials[] = {
        {u"\u00E9", "\xC3\xA9"},
        {u"\u3042", "\xE3\x81\x82"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\xDCFF", "\xFF"},
        {u"\u007F", "\x7F"}};
    for (const auto& [unit, bytes] : specials) {
        for (std::size_t before = 0; before <= 19; ++before) {
            for (std::size_t after = 0; after <= 9; after += 3) {
                const std::u16string text = std::u16string(before, u'a') + std::u16string(unit) +
                                            std::u16string(after, u'b');
                const std::string expected =
                    std::string(before, 'a') + std::string(bytes) + std::string(after, 'b');
                ASSERT_EQ(Utf8Of(text), expected) << before << " " << after;
                ASSERT_EQ(DecodeUtf8(expected), text) << before << " " << after;
                std::string raw(3 * text.size(), '\0');
                std::size_t written = 0;
                ASSERT_TRUE(EncodeUtf8To(text, raw.data(), written));
                ASSERT_EQ(raw.substr(0, written), expected);
            }
        }
    }
}

bool IsLeadByteEscape(char16_t unit) {
    return (unit >= 0xDC81 && unit <= 0xDC9F) || (unit >= 0xDCE0 && unit <= 0xDCFC);
}

// Any bytes at all: UTF-8 decoding gives them back exactly; code page 932
// decoding gives back as many bytes, which read as the same text. The one known
// exception: a stray lead byte right before a character with two byte forms,
// which is written in its usual form and may then pair with the stray byte.
TEST(RoundTrip, RandomBytesSurviveDecodingAndEncoding) {
    std::mt19937 rng(20240611);
    // Bias towards the bytes that matter: lead bytes, trails, CR/LF, UTF-8 leads.
    const unsigned char palette[] = {0x00, 0x0D, 0x0A, 'a',  '@',  0x40, 0x7F, 0x80, 0x81,
                                     0x82, 0x9F, 0xA0, 0xA1, 0xBF, 0xC2, 0xDF, 0xE0, 0xE3,
                                     0xED, 0xEF, 0xF0, 0xF4, 0xFA, 0xFC, 0xFD, 0xFF};
    std::uniform_int_distribution<int> pick(0, sizeof(palette) - 1);
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    int checked = 0;
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        const int n = length(rng);
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<char>(round % 2 ? palette[pick(rng)] : any(rng)));
        ASSERT_EQ(Utf8Of(DecodeUtf8(bytes)), bytes);
        const std::u16string text = DecodeCp932(bytes);
        const std::string written = Cp932Of(text);
        ASSERT_EQ(written.size(), bytes.size());
        bool strayLeadBeforePair = false;
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            strayLeadBeforePair |= IsLeadByteEscape(text[i]) && Cp932Length(text[i + 1]) == 2;
        if (written == bytes || strayLeadBeforePair) continue;
        ASSERT_EQ(DecodeCp932(written), text);
        ++checked;
    }
    EXPECT_GT(checked, 100);  // the property was really exercised on rewritten bytes
}

}  // namespace
}  // namespace glyphveil::codec
