// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "riskcheck/check_command.h"
#include "riskcheck/harvest_check.h"

namespace glyphveil {
namespace {

TEST(HarvestDecodeTest, ReferencesAndPercentCodesDecodeAsAHarvesterLibraryDoes) {
    const struct {
        const char16_t* in;
        const char16_t* references;  // U+FFFD for characters an address can't hold
    } cases[] = {
        {u"a&#64;b", u"a@b"},
        {u"a&#64b", u"a@b"},             // ';' is optional
        {u"a&#0064;b&#X2e;c", u"a@b.c"},
        {u"a&commat;b&period;c&lowbar;", u"a@b.c_"},
        {u"a&commatb", u"a&commatb"},    // not a legacy name: stays as written
        {u"&ampab", u"\uFFFDab"},        // legacy names need no ';'
        {u"&notab;", u"\uFFFDab;"},      // the longest legacy name at the front
        {u"a&#1;b", u"ab"},              // dropped code points join their neighbours
        {u"a&#0;b&#xD800;c&#99999999;d", u"a\uFFFDb\uFFFDc\uFFFDd"},
        {u"a&#;b&#x;c", u"a&#;b&#x;c"},
        {u"&percnt;40", u"%40"},
    };
    for (const auto& c : cases) {
        const DecodedText decoded = DecodeCharacterReferences(c.in);
        EXPECT_EQ(decoded.text, c.references) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(decoded.source.size(), decoded.text.size());
    }
    const DecodedText percent = DecodePercentCodes(DecodeCharacterReferences(u"a%40b%2Ec%4g%C3%A9&percnt;40"));
    EXPECT_EQ(percent.text, u"a@b.c%4g\uFFFD\uFFFD@");
    EXPECT_EQ(percent.source[1], 1u);   // '@' comes from "%40" at 1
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
    EXPECT_EQ(report.readable, (std::array<int, 3>{2, 4, 5}));
    EXPECT_EQ(report.scriptOnly, 1);
    EXPECT_EQ(report.ReadableUpTo(1), 2);
    EXPECT_EQ(report.ReadableUpTo(3), 5);
}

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
    for (const auto& c : cases) EXPECT_EQ(RunCheckCommand(c.args, QStringLiteral("glyphveil")).exitCode, c.exit) << c.args.join(u' ').toStdString();

    const CheckCommandResult text = RunCheckCommand({refs}, QStringLiteral("glyphveil"));
    EXPECT_EQ(text.out, refs + QStringLiteral(":3:4: ab@cd.com: readable by H2 (decodes references)\n") + refs +
                            QStringLiteral(": 1 readable (H1 plain 0, H2 decodes references 1, H3 decodes percent "
                                           "codes 0), 0 script only\n"));
    const CheckCommandResult missing =
        RunCheckCommand({dir_.filePath(QStringLiteral("missing.html"))}, QStringLiteral("glyphveil"));
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("glyphveil: cannot check "))) << missing.err.toStdString();
}

}  // namespace
}  // namespace glyphveil
