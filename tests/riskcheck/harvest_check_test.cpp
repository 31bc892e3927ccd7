// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <set>
#include <QTemporaryDir>

#include "engine/random_source.h"
#include "engine/tessaron_core.h"
#include "riskcheck/harvest/check_command.h"
#include "riskcheck/harvest/harvest_check.h"

namespace glyphveil {
namespace {

// Each case checks that the decoded text has one source entry per decoded unit, so every unit can
// be traced back to its place in the input.
TEST(HarvestDecodeTest, ReferencesAndPercentCodesDecodeAsAHarvesterLibraryDoes) {
    const struct {
        const char16_t* in;
        const char16_t* references;  // U+FFFD for characters an address can't hold
    } cases[] = {
        {u"a&#64;b", u"a@b"},
        {u"a&#64b", u"a@b"},  // ';' is optional
        {u"a&#0064;b&#X2e;c", u"a@b.c"},
        {u"a&commat;b&period;c&lowbar;", u"a@b.c_"},
        {u"a&commatb", u"a&commatb"},  // not a legacy name: stays as written
        {u"&ampab", u"\uFFFDab"},      // legacy names need no ';'
        {u"&notab;", u"\uFFFDab;"},    // the longest legacy name at the front
        {u"a&#1;b", u"ab"},            // dropped code points join their neighbours
        {u"a&#0;b&#xD800;c&#99999999;d", u"a\uFFFDb\uFFFDc\uFFFDd"},
        {u"a&#;b&#x;c", u"a&#;b&#x;c"},
        {u"&percnt;40", u"%40"},
    };
    for (const auto& c : cases) {
        const DecodedText decoded = DecodeCharacterReferences(c.in);
        EXPECT_EQ(decoded.text, c.references) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(decoded.source.size(), decoded.text.size());
    }
    // Percent codes are decoded over the reference-decoded text, so "&percnt;40" first becomes
    // "%40" and then '@'; "%4g" stays as written because 'g' is no hex digit, and "%C3%A9" gives
    // two U+FFFD rather than being joined into one character.
    const DecodedText percent =
        DecodePercentCodes(DecodeCharacterReferences(u"a%40b%2Ec%4g%C3%A9&percnt;40"));
    EXPECT_EQ(percent.text, u"a@b.c%4g\uFFFD\uFFFD@");
    // The input "a%40b%2Ec%4g%C3%A9" takes offsets 0 to 17, so "&percnt;" starts at 18: the source
    // offsets map through both decoding layers back to the original page.
    EXPECT_EQ(percent.source[1], 1u);       // '@' comes from "%40" at 1
    EXPECT_EQ(percent.source.back(), 18u);  // from "&percnt;" at 18
}

TEST(HarvestCheckTest, EachAddressGetsTheWeakestHarvesterThatReadsIt) {
    const std::u16string page =
        u"<p>plain@example.com</p>\r\n"
        u"<p>ref&#64;example.com</p>\n"
        u"<a href=\"mailto:pct%40example.com\">x</a>\r"
        u"<script>var a = 'code@example.com';</script>\r\n"
        u"<script type=\"text/javascript\">\r\n<!--\r\ndocument.write(\"scr&#105;pt\");\r\n"
        u"document.write(\"&#64;exa\" + 'mple.com');\r\n//-->\r\n</script>\r\n"
        u"<script type=\"text/template\">document.write(\"tmpl&#64;example.com\")</script>";
    const HarvestReport report = CheckHarvesters(page);
    struct Expected {
        const char16_t* address;
        HarvesterClass cls;
        int line;
        int column;
        bool code;
    };
    const Expected expected[] = {
        {u"plain@example.com", HarvesterClass::Plain, 1, 4, false},
        {u"ref@example.com", HarvesterClass::References, 2, 4, false},
        {u"pct@example.com", HarvesterClass::PercentCodes, 3, 17, false},
        {u"code@example.com", HarvesterClass::Plain, 4, 18, true},
        {u"tmpl@example.com", HarvesterClass::References, 11, 46, true},
        {u"script@example.com", HarvesterClass::ScriptOnly, 7, 17, true},
    };
    ASSERT_EQ(report.findings.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const HarvestFinding& f = report.findings[i];
        EXPECT_EQ(f.address, expected[i].address) << i;
        EXPECT_EQ(f.weakest, expected[i].cls) << i;
        EXPECT_EQ(f.line, expected[i].line) << i;
        EXPECT_EQ(f.column, expected[i].column) << i;
        EXPECT_EQ(f.inPageCode, expected[i].code) << i;
    }
    // The counts are cumulative: the plain and code addresses make 2, the two reference-decoded
    // ones raise that to 4, and the percent-coded one makes 5. ReadableUpTo(n) yields the n-th of
    // these counts.
    EXPECT_EQ(report.readable, (std::array<int, 3>{2, 4, 5}));
    EXPECT_EQ(report.scriptOnly, 1);
    EXPECT_EQ(report.ReadableUpTo(1), 2);
    EXPECT_EQ(report.ReadableUpTo(3), 5);
}

// The expected values come from running the harvester separately over the raw page, the
// reference-decoded text and the percent-decoded text. The report must match both the count at
// each level and the set of addresses found.
TEST(HarvestCheckTest, APageReadInPiecesGivesWhatTheWholePageGives) {
    // Pages of several pieces, made of the tokens that decide where a piece
    // may end (references, percent codes, names running over a comma, long
    // runs without any break): the pieces must read exactly what the
    // decoders read over the whole page at once.
    static constexpr std::u16string_view kTokens[] = {
        u"a",  u"Bc", u"@",  u".", u"jp",      u"&#64;", u"&#x40",    u"%40",
        u"%4", u"0",  u"&",  u"#", u";",       u"&amp",  u"&commat;", u"&percnt;",
        u",",  u" ",  u"\n", u"<", u"&notin,", u"-",     u"&#37;",    u"\u00e9"};
    RandomSource random(7);
    for (int round = 0; round < 4; ++round) {
        std::u16string page;
        while (page.size() < 150000)
            page += kTokens[random.Draw(static_cast<std::uint32_t>(std::size(kTokens)))];
        // The 200000 'x' units form a run with no break before the address, so its local part runs
        // far past the length of any single piece.
        if (round == 3)
            page = std::u16string(200000, u'x') + u"@example.com" + page;  // no break for long
        const DecodedText references = DecodeCharacterReferences(page);
        const DecodedText percent = DecodePercentCodes(references);
        std::array<int, 3> expected{};
        std::set<std::u16string> addresses;
        int level = 0;
        for (const std::u16string_view text :
             {std::u16string_view(page), std::u16string_view(references.text),
              std::u16string_view(percent.text)}) {
            ForEachHarvestedAddress(text, [&](std::size_t b, std::size_t e) {
                ++expected[static_cast<std::size_t>(level)];
                addresses.emplace(text.substr(b, e - b));
            });
            ++level;
        }
        const HarvestReport report = CheckHarvesters(page);
        EXPECT_EQ(report.readable, expected) << round;
        std::set<std::u16string> found;
        for (const HarvestFinding& f : report.findings)
            if (f.weakest != HarvesterClass::ScriptOnly) found.insert(f.address);
        EXPECT_EQ(found, addresses) << round;
        // This keeps the comparison meaningful: the random page must yield at least one address
        // even at the percent level.
        EXPECT_GT(expected[2], 0) << round;
    }
}

// The test covers encode types 3 and 4, all four code forms and 150 seeds. In every output no
// plain, reference or percent harvester may read an address, and exactly two findings must be
// script-only.
TEST(HarvestCheckTest, ScriptOutputHoldsNoAddressFragmentInAnyLine) {
    // Script lines cut at random once let one line hold "A&#64;mail.example.com":
    // references and percent codes decoded, a harvester read that fragment
    // of the address, domain and all. Every line now ends inside the at
    // sign's code, whatever the draw.
    const std::u16string text =
        u"<a href=\"mailto:Taro.Yamada@mail.example.com\">Taro.Yamada@mail.example.com</a> or "
        u"sales@example.co.jp";
    for (const int type : {3, 4}) {
        for (const int form : {0, 1, 2, 3}) {
            for (std::uint64_t seed = 1; seed <= 150; ++seed) {
                // A new engine with its own seeded RandomSource makes each seed's output
                // reproducible on its own.
                TessaronCore engine(std::make_shared<RandomSource>(seed));
                engine.SetEncodeType(type);
                engine.SetUseHexCode(form);
                engine.SetNotConvertHTMLTag(true);
                const std::u16string page = engine.ConvertStrings(text);
                const HarvestReport report = CheckHarvesters(page);
                // The failure message is built only when the assertion fails, and then at least
                // one finding exists, so front() has an element to read.
                ASSERT_EQ(report.ReadableUpTo(3), 0)
                    << "type " << type << " form " << form << " seed " << seed << ": "
                    << QString::fromStdU16String(report.findings.front().address).toStdString();
                ASSERT_EQ(report.scriptOnly, 2);
            }
        }
    }
}

// Each test gets its own temporary directory for its files, and that directory lasts only as long
// as the fixture.
class CheckCommandTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

// Without --fail-on a finding still exits 0. A file with an address readable at or below the named
// level exits 1, whichever file on the list holds it. Usage problems exit 2: an unknown level, no
// arguments, a folder without --recursive, or a missing file.
TEST_F(CheckCommandTest, ExitCodesFollowTheFailOnLevel) {
    const QString refs = Write(QStringLiteral("refs.html"), "\r\n\r\n<p>ab&#64;cd.com</p>\r\n");
    const QString clean = Write(QStringLiteral("clean.html"), "<p>nothing</p>\r\n");
    const struct {
        QStringList args;
        int exit;
    } cases[] = {
        {{refs}, 0},
        {{QStringLiteral("--fail-on"), QStringLiteral("references"), refs}, 1},
        {{QStringLiteral("--fail-on=percent"), clean, refs}, 1},
        {{clean}, 0},
        {{QStringLiteral("--fail-on"), QStringLiteral("loud"), refs}, 2},
        {{}, 2},
        {{dir_.path()}, 2},  // a folder needs --recursive
        {{QStringLiteral("--recursive"), dir_.path()}, 0},
        {{refs, dir_.filePath(QStringLiteral("missing.html"))}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunCheckCommand(c.args, QStringLiteral("glyphveil")).exitCode, c.exit)
            << c.args.join(u' ').toStdString();

    const CheckCommandResult text = RunCheckCommand({refs}, QStringLiteral("glyphveil"));
    EXPECT_EQ(
        text.out,
        refs + QStringLiteral(":3:4: ab@cd.com: readable by H2 (decodes references)\n") + refs +
            QStringLiteral(": 1 readable (H1 plain 0, H2 decodes references 1, H3 decodes percent "
                           "codes 0), 0 script only\n"));
    const CheckCommandResult missing = RunCheckCommand(
        {dir_.filePath(QStringLiteral("missing.html"))}, QStringLiteral("glyphveil"));
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("glyphveil: cannot check ")))
        << missing.err.toStdString();
}

}  // namespace
}  // namespace glyphveil
