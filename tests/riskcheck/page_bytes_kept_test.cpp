// SPDX-License-Identifier: MIT
// /E and /FE change the addresses or the visible text of a page and nothing
// else: every other byte (stray bytes that aren't characters, line ends of
// every kind, the last line end or its absence, marks, odd trailing bytes)
// comes out as it went in, whatever the page's encoding. (A page whose
// charset a browser would have to guess also gets it declared.)
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "frame/text_file.h"
#include "html/charset_declaration.h"
#include "pageencode/page_encoder.h"
#include "riskcheck/fix/batch_fix.h"
#include "tests/riskcheck/page_reading.h"

namespace glyphveil {
namespace {

using test::DecodeReferences;

struct PageCase {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
};

QByteArray Utf16(const std::u16string& text, bool little) {
    QByteArray out;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        out.append(little ? low : high).append(little ? high : low);
    }
    return out;
}

// Markup, an address, text in the page's script and stray bytes, with line
// ends LF, CR and CR LF mixed and no line end after the last line.
// (U+D800 alone: a unit that is no character, kept as it stands.)
const std::u16string kUtf16Page =
    std::u16string(u"\uFEFF<html><body>\n<p>\uD55C\uAD6D me@example.org ") + char16_t{0xD800} +
    u" end</p>\r<p>x\u3042y</p>\r\nlast";

std::vector<PageCase> Cases() {
    return {
        {"Utf8WithStrayBytes",
         "<html><head><title>\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 "
         "\xED\x8E\x98\xEC\x9D\xB4\xEC\xA7\x80</title>"
         "</head>\n<body><p>\xEB\xAC\xB8\xEC\x9D\x98 \xA9 2024 me@example.org\r\n"
         "\xEC\x97\xB0\xEB\x9D\xBD\xEC\xB2\x98 \xFF\xC3 mail: you@example.jp</p>\r</body></html>",
         TextEncoding::Utf8},
        {"Utf8MarkWithStrayBytes", "\xEF\xBB\xBF<p>caf\xC3\xA9 \xE9 me@example.org</p>\n\n",
         TextEncoding::Utf8WithMark},
        {"Utf16LittleEndianOddLength", Utf16(kUtf16Page, true) + QByteArray("\x07", 1),
         TextEncoding::Utf16LE},
        {"Utf16BigEndian", Utf16(kUtf16Page, false), TextEncoding::Utf16BE},
        {"ShiftJisWithStrayBytes",
         "<html><body>\r\n<p>\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x79\x81\x5b\x83\x57 \x80\xA0\xFD "
         "me@example.org</p>\n<p>\x82\xa0\x82\xa2 you@example.jp \x81</p>",
         TextEncoding::Cp932},
        // Names no charset and is no code page 932: its bytes are the browser's to guess.
        {"UndeclaredLatin1",
         "<html><body>\r\n<p>Jan Pokorn\xFD), J\xE9r\xF4me, St\xE9phane, J\xF6rg, Su\xE1rez "
         "me@example.org</p>\n</body></html>",
         TextEncoding::AsciiBytes},
        {"DeclaredLatin1",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=ISO-8859-1\"></head>\r\n"
         "<body>Caf\xE9 \xA9 me@example.org\r\n\xC3\xA9 is not UTF-8 here</body></html>\n",
         TextEncoding::AsciiBytes},
    };
}

class PageBytesKept : public testing::TestWithParam<PageCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QByteArray Run(bool pageEncode) {
        const QString source = dir_.filePath(QStringLiteral("in.htm"));
        const QString destination = dir_.filePath(QStringLiteral("out.htm"));
        QFile in(source);
        EXPECT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(GetParam().bytes);
        in.close();
        const auto random = std::make_shared<RandomSource>(3);
        const BatchResult result =
            pageEncode ? EncodeHTMLFile(source, destination, random)
                       : FixHTMLFile(source, destination, BatchFixOptions{}, random);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        QFile out(destination);
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    static std::u16string LineEnds(const QByteArray& bytes) {
        TextFileContent page;
        EXPECT_TRUE(
            DecodePageBytes(std::string_view(bytes.constData(), bytes.size()), page, nullptr));
        std::u16string ends;
        for (const char16_t unit : page.text)
            if (unit == u'\r' || unit == u'\n') ends += unit;
        return ends;
    }

    // The output with its references turned back into characters, in bytes
    // of the same encoding: the source exactly when nothing else changed.
    // Line ends must stand as they are, not as references.
    static QByteArray Undone(const QByteArray& output, TextEncoding expected) {
        EXPECT_TRUE(LineEnds(output) == LineEnds(GetParam().bytes));
        TextFileContent page;
        EXPECT_TRUE(
            DecodePageBytes(std::string_view(output.constData(), output.size()), page, nullptr));
        EXPECT_EQ(page.encoding, expected);
        return Encoded(DecodeReferences(page.text), page);
    }

    // The source as the routines must leave it: a guessed charset declared.
    static QByteArray Expected() {
        TextFileContent page;
        const QByteArray& source = GetParam().bytes;
        EXPECT_TRUE(
            DecodePageBytes(std::string_view(source.constData(), source.size()), page, nullptr));
        if (page.encoding == TextEncoding::Utf8) DeclareCharset(page.text, u"utf-8");
        if (page.encoding == TextEncoding::Cp932) DeclareCharset(page.text, u"shift_jis");
        return Encoded(page.text, page);
    }

    static QByteArray Encoded(const std::u16string& text, const TextFileContent& page) {
        std::string bytes;
        EncodeTextFile(
            text, page.encoding, page.oddTrailingByte,
            [&](std::string_view chunk) {
                bytes.append(chunk);
                return true;
            },
            nullptr, page.closingLineEnd);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }

    QTemporaryDir dir_;
};

TEST_P(PageBytesKept, BatchFixChangesOnlyTheAddresses) {
    const QByteArray output = Run(false);
    EXPECT_FALSE(output.contains("me@example.org"));
    EXPECT_EQ(Undone(output, GetParam().encoding).toHex(' '), Expected().toHex(' '));
}

TEST_P(PageBytesKept, PageEncodingChangesOnlyTheVisibleText) {
    const QByteArray output = Run(true);
    EXPECT_NE(output, GetParam().bytes);
    EXPECT_EQ(Undone(output, GetParam().encoding).toHex(' '), Expected().toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Encodings, PageBytesKept, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyphveil
