// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <string>
#include <vector>

#include "frame/text_file.h"
#include "platform/core/text_codec.h"

namespace glyphveil {
namespace {

using namespace std::string_literals;

// ------------------------------------------------------------ bytes to text

struct DecodeCase {
    const char* name;
    // These are the raw file bytes, so embedded NULs and undecodable bytes can be stated.
    std::string bytes;
    std::u16string text;
    TextEncoding encoding;
    // This stays -1 unless a UTF-16 file has an odd length, in which case it holds that last byte.
    int oddTrailingByte = -1;
};

// For UTF-8 and code page 932, CR and CR LF both end a line, leading empty lines and the final
// break are dropped, and lines are joined with CR LF. Worked example: "\ra\rb\r\r" splits into "",
// "a", "b", "" and gathers to "a\r\nb\r\n". UTF-16 keeps its mark and its breaks untouched. Bytes
// that don't decode come back as escape units, and a UTF-8 mark is dropped only once.
const DecodeCase kDecodeCases[] = {
    {"Empty", "", u"", TextEncoding::Utf8},
    {"LinesJoinedNoBreakAfterLast", "a\r\nb\r\n", u"a\r\nb", TextEncoding::Utf8},
    {"LeadingEmptyLinesDropped", "\r\n\r\nx", u"x", TextEncoding::Utf8},
    {"LaterEmptyLinesKept", "x\r\n\r\ny", u"x\r\n\r\ny", TextEncoding::Utf8},
    {"LoneCrEndsALine", "\ra\rb\r\r", u"a\r\nb\r\n", TextEncoding::Utf8},
    {"LoneLfIsOrdinary", "\na\nb\n", u"\na\nb\n", TextEncoding::Utf8},
    {"OnlyBreaks", "\r\n\r\r\n\r", u"", TextEncoding::Utf8},
    {"NulBytesSurvive", "a\0\r\n\0b"s, u"a\0\r\n\0b"s, TextEncoding::Utf8},
    {"Utf8MarkDropped",
     "\xEF\xBB\xBF"
     "abc",
     u"abc", TextEncoding::Utf8WithMark},
    {"Utf8MarkAloneOnFirstLine", "\xEF\xBB\xBF\r\nabc", u"abc", TextEncoding::Utf8WithMark},
    {"Utf8MarkThenDamagedBytes", "\xEF\xBB\xBF\x82\xA0", u"\xDC82\xDCA0",
     TextEncoding::Utf8WithMark},
    {"Utf8MarkOnlyOnce", "\xEF\xBB\xBF\xEF\xBB\xBFx", u"\uFEFFx", TextEncoding::Utf8WithMark},
    {"EfBbWithoutBfIsNoMark", "\xEF\xBBx", u"\xDCEF\uFF7Bx", TextEncoding::Cp932},
    {"ValidUtf8", "\xE3\x81\x82\r\n", u"\u3042", TextEncoding::Utf8},
    {"InvalidUtf8IsShiftJis", "\x82\xA0\xB1\r\n", u"\u3042\uFF71", TextEncoding::Cp932},
    {"BigEndianUtf16", "\xFE\xFF\0a\0\r\0\n"s, u"\uFEFFa\r\n", TextEncoding::Utf16BE},
    {"Utf16KeepsMarkNoLineHandling",
     "\xFF\xFE"
     "a\0\r\0\n\0\r\0"s,
     u"\uFEFFa\r\n\r", TextEncoding::Utf16LE},
    {"Utf16Spec",
     "\xFF\xFE"
     "a\0b\0"s,
     u"\uFEFFab", TextEncoding::Utf16LE},
    {"Utf16OddLength",
     "\xFF\xFE"
     "a\0b"s,
     u"\uFEFFa", TextEncoding::Utf16LE, 'b'},
    {"Utf16MarkOnly", "\xFF\xFE", u"\uFEFF", TextEncoding::Utf16LE},
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTextFile : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextFile, GivesTextAndEncoding) {
    const DecodeCase& c = GetParam();
    // All three fields are compared, so a wrong encoding or odd byte fails even when the text
    // matches.
    const TextFileContent content = DecodeTextFileBytes(c.bytes);
    EXPECT_EQ(content.text, c.text);
    EXPECT_EQ(content.encoding, c.encoding);
    EXPECT_EQ(content.oddTrailingByte, c.oddTrailingByte);
}

// Each row's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Table, DecodeTextFile, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The gathering rule written the plain way: split into lines, then gather.
std::u16string GatherLinesByTheRule(std::u16string_view s) {
    // A CR ends a line and swallows one LF right after it, while a lone LF is ordinary text. A CR
    // at the very end starts no further line.
    std::vector<std::u16string_view> lines;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = s.find(u'\r', i);
        if (j == std::u16string_view::npos) j = s.size();
        lines.push_back(s.substr(i, j - i));
        if (j < s.size() && ++j < s.size() && s[j] == u'\n') ++j;
        i = j;
    }
    std::u16string text;
    for (auto line : lines) {
        // Until a non-empty line arrives, each line replaces the text, which drops leading empty
        // lines. After that, every line, empty ones included, is appended after a CR LF.
        if (text.empty()) {
            text = line;
        } else {
            text += u"\r\n";
            text += line;
        }
    }
    return text;
}

// The fixed seed makes every run draw the same texts. CR appears twice in the alphabet, so half of
// all characters are CR, which stresses CR LF pairs and runs of breaks.
TEST(GatherLines, AgreesWithTheLineByLineRuleOnRandomTexts) {
    std::mt19937 rng(7);
    const char16_t alphabet[] = {u'a', u'\r', u'\n', u'\r'};
    std::uniform_int_distribution<int> pick(0, 3);
    for (int round = 0; round < 20000; ++round) {
        // Rounds 0 to 19899 cycle through lengths 0 to 23, and the last 100 rounds use 5000
        // characters.
        const std::size_t length = round < 19900 ? round % 24 : 5000;  // a few long ones
        std::u16string text;
        for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[pick(rng)]);
        std::u16string gathered = text;
        GatherLines(gathered);
        ASSERT_EQ(gathered, GatherLinesByTheRule(text)) << "round " << round;
    }
}

// ------------------------------------------------------------ text to bytes

std::string EncodeWhole(std::u16string_view text, TextEncoding encoding, int odd = -1) {
    // EXPECT_TRUE is not fatal, so a failed encode still returns whatever chunks arrived.
    std::string out;
    EXPECT_TRUE(EncodeTextFile(text, encoding, odd, [&](std::string_view chunk) {
        out.append(chunk);
        return true;
    }));
    return out;
}

// Every encoding appends CR LF, and the odd byte goes after that break. A UTF-16LE mark is added
// only when the text does not already start with U+FEFF, and empty text still gets its CR LF.
TEST(EncodeTextFile, AddsMarksBreakAndOddByteAsTheEncodingWants) {
    const struct {
        std::u16string text;
        TextEncoding encoding;
        int odd;
        std::string bytes;
    } cases[] = {
        {u"a\u3042", TextEncoding::Utf8, -1, "a\xE3\x81\x82\r\n"},
        {u"a", TextEncoding::Utf8WithMark, -1,
         "\xEF\xBB\xBF"
         "a\r\n"},
        {u"a\u3042", TextEncoding::Cp932, -1, "a\x82\xA0\r\n"},
        {u"\uFEFFa", TextEncoding::Utf16LE, 'z',
         "\xFF\xFE"
         "a\0\r\0\n\0z"s},
        {u"a", TextEncoding::Utf16LE, -1,
         "\xFF\xFE"
         "a\0\r\0\n\0"s},  // mark added
        {u"", TextEncoding::Cp932, -1, "\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(EncodeWhole(c.text, c.encoding, c.odd), c.bytes);
}

TEST(EncodeTextFile, StreamsALargeTextInBoundedPieces) {
    std::u16string text;
    // Each repetition is 4 UTF-16 units and 8 UTF-8 bytes, so the output is about 2.4 million
    // bytes. A 256 KiB bound therefore forces at least 10 chunks.
    for (int i = 0; i < 300000; ++i) text += u"\u3042a\U0001F600";  // 1.2 million units
    std::string whole;
    std::size_t pieces = 0;
    std::size_t largest = 0;
    ASSERT_TRUE(EncodeTextFile(text, TextEncoding::Utf8, -1, [&](std::string_view chunk) {
        ++pieces;
        largest = std::max(largest, chunk.size());
        whole.append(chunk);
        return true;
    }));
    std::string expected;
    ASSERT_TRUE(codec::EncodeUtf8(text, expected));
    // The chunks joined must equal a one-shot encode plus the final CR LF, so cutting into chunks
    // loses nothing, even at surrogate pairs.
    EXPECT_EQ(whole, expected + "\r\n");
    EXPECT_GT(pieces, 10u);
    EXPECT_LE(largest, 256u * 1024);
}

// The sink accepts one chunk and refuses the second. The encoder must stop right there, with no
// third call.
TEST(EncodeTextFile, StopsWhenTheSinkFails) {
    std::size_t bad = 0;
    int calls = 0;
    EXPECT_FALSE(EncodeTextFile(
        std::u16string(200000, u'a'), TextEncoding::Utf8, -1,
        [&](std::string_view) { return ++calls < 2; }, &bad));
    EXPECT_EQ(calls, 2);
    // A failing sink is not an unwritable character, so no index is reported.
    EXPECT_EQ(bad, std::u16string_view::npos);
}

// ------------------------------------------------------------ files

class TextFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    // The explicit size writes embedded NUL bytes too.
    static void Put(const QString& path, const std::string& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // A marker string lets a comparison fail readably instead of aborting the test.
    static std::string Get(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
        return f.readAll().toStdString();
    }
    // Hidden entries are listed as well, so a failed write that left a stray file behind would
    // show up.
    QStringList Entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

// The message is the path, ": " and the reason. An empty path gets its own reason instead of a
// system one.
TEST_F(TextFile, ReadFailuresSayWhichFileAndWhy) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {PathOf(QStringLiteral("missing.htm")), QStringLiteral("No such file or directory")},
        {PathOf(QStringLiteral("folder")), QStringLiteral("Is a directory")},
        {QString(), QStringLiteral("no file name given")},
    };
    for (const auto& c : cases) {
        TextFileContent content;
        QString error;
        EXPECT_FALSE(ReadTextFile(c.path, content, &error));
        EXPECT_EQ(error, c.path + QStringLiteral(": ") + c.reason);
    }
}

TEST_F(TextFile, AnUnreadableFileIsReportedAsSuch) {
    const QString path = PathOf(QStringLiteral("secret.htm"));
    Put(path, "x");
    // Only the owner's write bit is left, which removes read access.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    QFile probe(path);
    // Some systems or users can still read the file despite the bits, and the test can't be made
    // to fail there.
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "permission bits are not enforced";
    TextFileContent content;
    QString error;
    EXPECT_FALSE(ReadTextFile(path, content, &error));
    EXPECT_EQ(error, path + QStringLiteral(": Permission denied"));
}

// Pages as people keep them: each reads in its own encoding and writes back to
// the very same bytes, damaged bytes and NULs included. A UTF-16 file has no
// line handling, so it gains the writer's CR LF (before its odd last byte).
TEST_F(TextFile, PagesReadAndWriteBackInTheirOwnEncoding) {
    // Each data file must decode to its expected encoding, contain a known piece of text and write
    // back to its original bytes.
    const struct {
        const char* file;
        TextEncoding encoding;
        std::u16string contains;
    } cases[] = {
        {"shift_jis.htm", TextEncoding::Cp932, u"\u9023\u7D61\u5148</title>"},  // 連絡先
        {"utf8.htm", TextEncoding::Utf8, u"\U0001F600 \u00E9"},
        {"utf8_mark.htm", TextEncoding::Utf8WithMark, u"\uFF76\uFF80\uFF76\uFF85</p>"},
        {"utf16.htm", TextEncoding::Utf16LE, u"\uFEFF<html>\r\n<head>"},
        {"damaged_shift_jis.htm", TextEncoding::Cp932, u"\xDCFF\xDC82 x\0\0y"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = QStringLiteral(GLYPHVEIL_TEST_DATA "/textfiles/") + c.file;
        const std::string original = Get(source);
        TextFileContent content;
        QString error;
        ASSERT_TRUE(ReadTextFile(source, content, &error)) << error.toStdString();
        EXPECT_EQ(content.encoding, c.encoding);
        EXPECT_NE(content.text.find(c.contains), std::u16string::npos);
        const QString copy = PathOf(QString::fromLatin1(c.file));
        ASSERT_TRUE(
            WriteTextFile(copy, content.text, content.encoding, &error, content.oddTrailingByte))
            << error.toStdString();
        std::string expected = original;
        // UTF-16 has no line handling, so the writer's CR LF goes in before the file's odd last
        // byte, which stays last.
        if (c.encoding == TextEncoding::Utf16LE) expected.insert(expected.size() - 1, "\r\0\n\0"s);
        EXPECT_EQ(Get(copy), expected);
    }
}

// A failed write names the character, its code point, its line and the encoding. It leaves the old
// bytes in place and no extra file in the folder. The last row shows that a lone LF also starts a
// new line for this count.
TEST_F(TextFile, AnUnwritableCharacterFailsNamingItAndLeavesTheFileAlone) {
    const QString path = PathOf(QStringLiteral("page.htm"));
    Put(path, "old");
    const struct {
        std::u16string text;
        TextEncoding encoding;
        QString message;
    } cases[] = {
        {u"caf\r\nd\u00E9j\u00E0", TextEncoding::Cp932,
         QStringLiteral("the character \"\u00E9\" (U+00E9) on line 2 cannot be written in "
                        "Shift_JIS (code page 932)")},
        {u"\U0001F600", TextEncoding::Cp932,
         QStringLiteral("the character \"\U0001F600\" (U+1F600) on line 1 cannot be written in "
                        "Shift_JIS (code page 932)")},
        {u"a\nb\xD800", TextEncoding::Utf8WithMark,
         QStringLiteral("the unpaired surrogate U+D800 on line 2 cannot be written in UTF-8")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(WriteTextFile(path, c.text, c.encoding, &error));
        EXPECT_EQ(error, path + QStringLiteral(": ") + c.message);
        EXPECT_EQ(Get(path), "old");
        // A single entry proves that no partial or temporary file was left beside the page.
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("page.htm")});
    }
}

// The missing folders are not created; the write fails with the system's reason.
TEST_F(TextFile, WritingIntoAMissingFolderFailsWithTheReason) {
    const QString path = PathOf(QStringLiteral("no/such/page.htm"));
    QString error;
    EXPECT_FALSE(WriteTextFile(path, u"x", TextEncoding::Utf8, &error));
    EXPECT_EQ(error, path + QStringLiteral(": No such file or directory"));
}

// The whole text is read before anything is written, and the write is atomic,
// so a file can be its own destination.
TEST_F(TextFile, ReadingAndRewritingTheSameFile) {
    // The final CR LF is dropped on read and added again on write, so the appended character lands
    // after "line" and before a single final CR LF, still in code page 932.
    const QString path = PathOf(QStringLiteral("same.htm"));
    Put(path, "\x82\xA0\r\nline\r\n");
    TextFileContent content;
    QString error;
    ASSERT_TRUE(ReadTextFile(path, content, &error));
    ASSERT_TRUE(WriteTextFile(path, content.text + u"\u3044", content.encoding, &error));
    EXPECT_EQ(Get(path), "\x82\xA0\r\nline\x82\xA2\r\n");
}

}  // namespace
}  // namespace glyphveil
