// SPDX-License-Identifier: MIT
// The two-byte table against glibc's own "CP932" converter, unit by unit.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "engine/double_byte_table.h"

namespace glyphveil {
namespace {

class Cp932Converter {
public:
    Cp932Converter() : cd_(iconv_open("CP932", "UTF-16LE")) {}
    ~Cp932Converter() {
        if (Ok()) iconv_close(cd_);
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Bytes glibc writes for the unit, or -1 when it can't write it.
    int ByteCount(char16_t unit) {
        char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        std::size_t inLeft = sizeof in;
        std::size_t outLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return -1;
        return static_cast<int>(sizeof out - outLeft);
    }

private:
    iconv_t cd_;
};

TEST(DoubleByteTable, EveryUnitAsGlibcWritesIt) {
    Cp932Converter iconv;
    ASSERT_TRUE(iconv.Ok()) << "glibc has no CP932 converter";
    int differences = 0;
    for (char32_t unit = 0; unit < 0x8000; ++unit) {
        // A character CP932 can't write counts as one byte.
        const bool twoBytes = iconv.ByteCount(static_cast<char16_t>(unit)) == 2;
        if (IsCp932DoubleByte(static_cast<char16_t>(unit)) != twoBytes && ++differences <= 10) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(unit) << ": table says "
                          << (twoBytes ? "one byte" : "two bytes");
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(DoubleByteTable, DashesAreTwoBytes) {
    // U+2014 has no byte form of its own in some code page 932 tables; glibc
    // and Windows write it as the dash 815C.
    for (char16_t unit : {u'\u2014', u'\u2015', u'\u2212', u'\uFF0D'}) {
        EXPECT_TRUE(IsCp932DoubleByte(unit)) << std::hex << static_cast<int>(unit);
    }
}

}  // namespace
}  // namespace glyphveil
