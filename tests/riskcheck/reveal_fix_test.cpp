// SPDX-License-Identifier: MIT
// The risk fix with output type 6: mail links and addresses shown as text
// become links revealed on a person's gesture.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <regex>
#include <string>

#include "engine/engine_options.h"
#include "engine/reveal_link.h"
#include "engine/tessaron_core.h"
#include "riskcheck/harvest/check_command.h"
#include "riskcheck/harvest/harvest_check.h"
#include "riskcheck/fix/reveal_text.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/detect/search_ma.h"
#include "tests/riskcheck/page_reading.h"

namespace glyphveil {
namespace {

using test::Narrow;

const RevealLinkTexts kTexts{u"Send e-mail", u"Point at it", u"(needs JavaScript)"};

std::u16string Reveal(std::u16string_view page, std::uint64_t seed = 1, FixNotes* notes = nullptr) {
    FixOptions options;
    options.method = FixMethod::JavaScript;
    options.plainEncodeType = kEncodeReveal;
    options.random = std::make_shared<RandomSource>(seed);
    options.revealTexts = kTexts;
    options.notes = notes;
    std::vector<FixItem> items;
    for (const std::u16string_view address : FindMailAddresses(page))
        items.push_back({std::u16string(address)});
    return FixText(page, items, options);
}

struct RevealedLink {
    std::u16string target;
    std::optional<std::u16string>
        shown;  // the content the gesture puts back, when the link showed an address
};

// Each reveal link of page decoded with the key of its script, in page order.
std::vector<RevealedLink> RevealedLinks(std::u16string_view page) {
    std::vector<RevealedLink> links;
    const std::string narrow = Narrow(page);
    std::smatch key;
    if (!std::regex_search(narrow, key, std::regex(R"re(data-reveal-key="([0-9a-f]{32})")re")))
        return links;
    const std::string keyHex = key[1].str();
    const std::u16string keyText(keyHex.begin(), keyHex.end());
    const RevealKey parsed = *ParseRevealKey(keyText);
    const std::regex link(
        R"re(data-reveal-mail="([0-9a-f]+)"( data-reveal-text="([0-9a-f]+)")?)re");
    for (auto it = std::sregex_iterator(narrow.begin(), narrow.end(), link);
         it != std::sregex_iterator(); ++it) {
        auto decode = [&](const std::string& hex) {
            return DecodeRevealPayload(std::u16string(hex.begin(), hex.end()), parsed);
        };
        RevealedLink found{decode((*it)[1].str()).value_or(u"?"), std::nullopt};
        if ((*it)[3].matched) found.shown = decode((*it)[3].str());
        links.push_back(found);
    }
    return links;
}

TEST(RevealFix, LinksAndTextAddressesAreRevealedOnlyByTheirPayloads) {
    const std::u16string page =
        u"<html><body><p>Write to <a class=\"m\" "
        u"href=\"mailto:info@example.jp?subject=Hi%20there\">"
        u"<b>info@example.jp</b></a>, to <a href=\"mailto:sales@example.org\" title=\"Sales\">our "
        u"sales team</a>"
        u" or to desk@example.net.</p>"
        u"<p><a href=\"https://example.com/\">help@example.com</a></p>"
        u"<input value=\"form@example.com\"></body></html>";
    const std::u16string fixed = Reveal(page);

    // One script, before the first link it serves; the page's other text as it was.
    const std::size_t script = fixed.find(u"<script data-reveal-key=");
    ASSERT_NE(script, std::u16string::npos) << Narrow(fixed);
    EXPECT_EQ(fixed.find(u"<script", script + 1), std::u16string::npos);
    EXPECT_LT(script, fixed.find(u"data-reveal-mail"));
    EXPECT_NE(fixed.find(u"<a class=\"m\" href=\"#\" data-reveal-mail="), std::u16string::npos);
    EXPECT_NE(
        fixed.find(u"title=\"Sales\">our sales team</a><noscript>(needs JavaScript)</noscript>"),
        std::u16string::npos);
    EXPECT_NE(fixed.find(u">Send e-mail</a>"), std::u16string::npos);

    const std::vector<RevealedLink> links = RevealedLinks(fixed);
    ASSERT_EQ(links.size(), 3u) << Narrow(fixed);
    EXPECT_EQ(links[0].target, u"info@example.jp?subject=Hi%20there");
    EXPECT_EQ(links[0].shown, std::u16string(u"<b>info@example.jp</b>"));
    EXPECT_EQ(links[1].target, u"sales@example.org");
    EXPECT_FALSE(links[1].shown.has_value());  // showed no address: its text stays
    EXPECT_EQ(links[2].target, u"desk@example.net");
    EXPECT_EQ(links[2].shown, std::u16string(u"desk@example.net"));

    // No harvester reads the revealed ones. An address inside another link (a
    // link can't hold one) is parted by an empty comment, so only a browser
    // reads it; one in a form field keeps its references (a break would be
    // sent with the form).
    const HarvestReport report = CheckHarvesters(fixed);
    EXPECT_EQ(report.gestureOnly, 3);
    EXPECT_EQ(report.readable[0], 0);
    EXPECT_NE(fixed.find(u"<!---->"), std::u16string::npos) << Narrow(fixed);
    for (const HarvestFinding& f : report.findings) {
        const bool revealed = f.address == u"info@example.jp" ||
                              f.address == u"sales@example.org" || f.address == u"desk@example.net";
        EXPECT_EQ(f.weakest, revealed                           ? HarvesterClass::GestureOnly
                             : f.address == u"help@example.com" ? HarvesterClass::ScriptOnly
                                                                : HarvesterClass::References)
            << Narrow(f.address);
    }
    EXPECT_EQ(HarvesterClassName(HarvesterClass::GestureOnly),
              QStringLiteral("revealed only on a person's gesture"));
}

// Links coded already are mail links too: each becomes a reveal link, with
// its value as written as the target, unless the user left its address
// unchecked (the risk checker lists what it scanned).
TEST(RevealFix, LinksCodedAlreadyAreRevealedUnlessUnchecked) {
    const std::u16string page =
        u"<p><a href=\"&#109;ailto:&#x68;elp%40example&#46;net\">desk</a> "
        u"<a href=\"mailto:kept@example.org\">kept</a> plain@example.org</p>";
    FixOptions options;
    options.method = FixMethod::JavaScript;
    options.plainEncodeType = kEncodeReveal;
    options.random = std::make_shared<RandomSource>(3);
    options.revealTexts = kTexts;
    const std::u16string fixed =
        FixText(page, {{u"kept@example.org", false}, {u"plain@example.org", true}}, options);
    const std::vector<RevealedLink> links = RevealedLinks(fixed);
    ASSERT_EQ(links.size(), 2u) << Narrow(fixed);
    EXPECT_EQ(links[0].target, u"help%40example.net");
    EXPECT_EQ(links[1].target, u"plain@example.org");
    EXPECT_NE(fixed.find(u"href=\"mailto:kept@example.org\""), std::u16string::npos);
    EXPECT_EQ(CheckHarvesters(fixed).gestureOnly, 2);
}

// --check names the fourth class apart from H4, in text and in JSON.
TEST(RevealFix, CheckReportsTheGestureClass) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString::fromStdU16String(Reveal(u"<p>Mail a.b@example.com or c@example.org</p>"))
                   .toUtf8());
    file.close();
    const CheckCommandResult text = RunCheckCommand({path}, QStringLiteral("glyphveil"));
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains(
        QStringLiteral(": a.b@example.com: revealed only on a person's gesture (")))
        << text.out.toStdString();
    EXPECT_TRUE(
        text.out.endsWith(QStringLiteral("0 script only, 2 revealed only on a person's gesture\n")))
        << text.out.toStdString();
    const CheckCommandResult json =
        RunCheckCommand({QStringLiteral("--json"), path}, QStringLiteral("glyphveil"));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"readableBy\": \"gesture\"")))
        << json.out.toStdString();
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"gesture\": 2"))) << json.out.toStdString();
}

// The link's own attributes are written as the rules write them: an address
// in its title keeps its references, and the link keeps its own title.
TEST(RevealFix, AnAddressInTheLinksOwnTitleKeepsItsReferences) {
    const std::u16string fixed =
        Reveal(u"<p><a href=\"mailto:t@example.com\" title=\"Mail t@example.com\">write</a></p>");
    EXPECT_NE(fixed.find(u"data-reveal-mail"), std::u16string::npos);
    EXPECT_EQ(CheckHarvesters(fixed).readable[0], 0) << Narrow(fixed);
    EXPECT_EQ(fixed.find(u"title=", fixed.find(u"title=") + 1), std::u16string::npos)
        << Narrow(fixed);
}

// Where the page's policy forbids inline scripts no reveal link could work:
// references everywhere, no script, and the caller is told.
TEST(RevealFix, APolicyAgainstInlineScriptsGetsReferences) {
    const std::u16string page =
        u"<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src "
        u"'self'\"></head>"
        u"<body><a href=\"mailto:info@example.jp\">info@example.jp</a> "
        u"desk@example.net</body></html>";
    FixNotes notes;
    const std::u16string fixed = Reveal(page, 1, &notes);
    EXPECT_TRUE(notes.inlineScriptsForbidden);
    EXPECT_EQ(fixed.find(u"<script"), std::u16string::npos);
    EXPECT_EQ(fixed.find(u"data-reveal"), std::u16string::npos);
    EXPECT_EQ(CheckHarvesters(fixed).readable[0], 0);
}

// The conversion every window uses: 6 reveals, a stored value above 6
// behaves like 5 (a script block with named references).
TEST(RevealFix, OutputTypeAboveRevealBehavesLikeFive) {
    TessaronCore reveal(std::make_shared<RandomSource>(2));
    reveal.SetEncodeType(kEncodeReveal);
    const std::u16string revealed =
        ConvertWithOutputType(reveal, u"Mail a.b@example.com now", u"no scripts");
    EXPECT_NE(revealed.find(u"data-reveal-mail"), std::u16string::npos);
    EXPECT_NE(revealed.find(u"<noscript>no scripts</noscript>"), std::u16string::npos);
    EXPECT_EQ(revealed.find(u"example.com"), std::u16string::npos);
    EXPECT_EQ(revealed.rfind(u"Mail <script", 0), 0u);

    for (const std::int32_t type : {7, 100}) {
        TessaronCore above(std::make_shared<RandomSource>(3));
        above.SetEncodeType(type);
        TessaronCore five(std::make_shared<RandomSource>(3));
        five.SetEncodeType(kEncodeScriptNamed);
        EXPECT_EQ(ConvertWithOutputType(above, u"a@b.jp"), ConvertWithOutputType(five, u"a@b.jp"));
    }
}

}  // namespace
}  // namespace glyphveil
