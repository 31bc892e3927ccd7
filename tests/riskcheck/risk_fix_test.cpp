// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>

#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/detect/search_ma.h"
#include "tests/riskcheck/page_reading.h"

namespace glyphveil {
namespace {

using test::DecodeReferences;
using test::Narrow;
using test::ScriptOutput;

constexpr std::u16string_view kScriptStart = u"<script type=\"text/javascript\">";

FixOptions Options(FixMethod method, std::uint64_t seed = 1) {
    FixOptions options;
    options.method = method;
    options.random = std::make_shared<RandomSource>(seed);
    return options;
}

std::u16string Fix(std::u16string_view page, std::vector<FixItem> items,
                   const FixOptions& options) {
    return FixText(page, items, options);
}

// The text between begin and end markers (both excluded), or "" when missing.
std::u16string Between(std::u16string_view s, std::u16string_view begin, std::u16string_view end) {
    const std::size_t b = s.find(begin);
    if (b == std::u16string_view::npos) return {};
    const std::size_t e = s.find(end, b + begin.size());
    if (e == std::u16string_view::npos) return {};
    return std::u16string(s.substr(b + begin.size(), e - b - begin.size()));
}

TEST(FixText, DeletionTextIsTheFortyTwoCharacterNotice) {
    EXPECT_EQ(kDeletionText.size(), 42u);
    EXPECT_EQ(kDeletionText.substr(0, 9), u"&lt;&#32;");
    EXPECT_EQ(kDeletionText.substr(33), u"&#32;&gt;");
}

// A mail link, its link text and a form field holding the address, under
// every method and several seeds: the browser must see the same page, and
// no plain address may remain.
TEST(FixText, LinkAttributeAndPlainFormsKeepThePageAsShown) {
    const std::u16string page =
        u"<p><a href=\"mailto:info@example.jp\">info@example.jp</a>\r\n<input "
        u"value=\"info@example.jp\"></p>";
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        for (int hex = 0; hex <= 3; ++hex) {
            for (FixMethod method : {FixMethod::NormalCodes, FixMethod::JavaScript}) {
                FixOptions options = Options(method, seed);
                options.useHexCode = hex;
                options.scriptWholeLink = false;  // the link's parts each in their own form
                const std::u16string fixed = Fix(page, {{u"info@example.jp"}}, options);
                SCOPED_TRACE(Narrow(fixed));
                EXPECT_EQ(fixed.find(u'@'), std::u16string::npos);
                EXPECT_EQ(DecodeReferences(Between(fixed, u"<a href=\"", u"\">"), true),
                          u"mailto:info@example.jp");
                EXPECT_EQ(DecodeReferences(Between(fixed, u"<input value=\"", u"\">")),
                          u"info@example.jp");
                const std::u16string linkText = Between(fixed, u"\">", u"</a>");
                if (method == FixMethod::JavaScript) {
                    ASSERT_EQ(linkText.find(kScriptStart), 0u);
                    EXPECT_EQ(DecodeReferences(ScriptOutput(linkText)), u"info@example.jp");
                } else {
                    EXPECT_EQ(linkText.find(u"<script"), std::u16string::npos);
                    EXPECT_EQ(DecodeReferences(linkText), u"info@example.jp");
                }
                // The attribute value never gets script code.
                EXPECT_EQ(Between(fixed, u"<input", u">").find(u"script"), std::u16string::npos);
            }
        }
    }
}

TEST(FixText, UseHexCodeChoosesTheNumericForm) {
    const std::u16string page = u"<a href=\"mailto:a@b\">x</a> a@b";
    FixOptions options = Options(FixMethod::NormalCodes);
    options.useHexCode = 1;  // the at sign of a link value always becomes a percent code
    std::u16string fixed = Fix(page, {{u"a@b"}}, options);
    EXPECT_NE(Between(fixed, u"href=\"", u"\"").find(u"%40"), std::u16string::npos)
        << Narrow(fixed);
    options.useHexCode = 2;
    fixed = Fix(page, {{u"a@b"}}, options);
    EXPECT_NE(fixed.find(u"&#x40;"), std::u16string::npos) << Narrow(fixed);
    EXPECT_EQ(fixed.find(u"&#64;"), std::u16string::npos) << Narrow(fixed);
}

TEST(FixText, UncheckedItemsStayAndProgressNamesEachCheckedItem) {
    const std::u16string page = u"a@b c@d";
    std::vector<std::pair<std::size_t, std::u16string>> seen;
    const std::u16string fixed =
        FixText(page, {{u"a@b", false}, {u"c@d", true}}, Options(FixMethod::Delete),
                [&](std::size_t i, std::u16string_view item) {
                    seen.emplace_back(i, std::u16string(item));
                });
    EXPECT_EQ(fixed, u"a@b " + std::u16string(kDeletionText));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 1u);
    EXPECT_EQ(seen[0].second, u"c@d");
}

// The delete method puts the notice where the item stood and nowhere else:
// every tag stays a tag, whatever attribute holds the address.
TEST(FixText, DeleteMethodReplacesOnlyTheItemAndKeepsEveryTag) {
    const std::u16string notice(kDeletionText);
    struct Case {
        std::u16string page, fixed;
    };
    const Case cases[] = {
        {u"<a href=\"mailto:a@b.jp\">x</a>", u"<a href=\"mailto:" + notice + u"\">x</a>"},
        {u"<a href=\"mailto:a@b.jp?subject=Hi\">x</a>",
         u"<a href=\"mailto:" + notice + u"?subject=Hi\">x</a>"},
        {u"<input value=\"a@b.jp\">", u"<input value=\"" + notice + u"\">"},
        {u"<span title=\"tip a@b.jp\">t</span>", u"<span title=\"tip " + notice + u"\">t</span>"},
        {u"<span title='a@b.jp'>t</span>", u"<span title='" + notice + u"'>t</span>"},
        {u"<input value=a@b.jp>", u"<input value=" + notice + u">"},
        {u"Mail a@b.jp today", u"Mail " + notice + u" today"},
        {u"<script>s='a@b.jp';</script>", u"<script>s='" + notice + u"';</script>"},
        // In a tag outside any value no notice can stand: the item is kept.
        {u"<div data-a@b.jp>x</div>", u"<div data-a@b.jp>x</div>"},
        {u"<a "
         u"href=\"mailto:someone.with.a.long.name@example.com\">someone.with.a.long.name@example."
         u"com</a>",
         u"<a href=\"mailto:" + notice + u"\">" + notice + u"</a>"},
    };
    for (const auto& c : cases) {
        const std::u16string item = c.page.find(u"long") != std::u16string::npos
                                        ? u"someone.with.a.long.name@example.com"
                                        : u"a@b.jp";
        EXPECT_EQ(Fix(c.page, {{item}}, Options(FixMethod::Delete)), c.fixed) << Narrow(c.page);
    }
    // Neither notice holds what would end an attribute value.
    for (std::u16string_view text : {kDeletionText, kEnglishDeletionText})
        EXPECT_EQ(text.find_first_of(u" \t\r\n\"'<>=`"), std::u16string_view::npos)
            << Narrow(std::u16string(text));
}

TEST(FixText, DeleteMethodTellsOfItemsKeptInTagNames) {
    FixNotes notes;
    FixOptions options = Options(FixMethod::Delete);
    options.notes = &notes;
    const std::u16string page = u"<div a@b.jp a@b.jp>a@b.jp</div><p c@d.jp>";
    const std::u16string fixed = FixText(page, {{u"a@b.jp"}, {u"x@y.jp"}}, options);
    EXPECT_EQ(fixed, u"<div a@b.jp a@b.jp>" + std::u16string(kDeletionText) + u"</div><p c@d.jp>");
    EXPECT_EQ(notes.keptInTags, 2);
    EXPECT_EQ(notes.itemsKeptInTags, std::vector<std::u16string>{u"a@b.jp"});
}

// An item the user typed without an at sign is not anchored at one, yet it is
// deleted only where text may stand.
TEST(FixText, DeleteMethodKeepsTagNamesForItemsWithoutAtSign) {
    const std::u16string notice(kDeletionText);
    EXPECT_EQ(
        Fix(u"<span title=\"Taro\" Taro>Taro</span>", {{u"Taro"}}, Options(FixMethod::Delete)),
        u"<span title=\"" + notice + u"\" Taro>" + notice + u"</span>");
}

// The notice is read by the page's readers: the page's language decides, the
// user's only when the page names none.
TEST(FixText, DeletionNoticeFollowsThePageLanguage) {
    const struct {
        std::u16string_view page;
        bool englishUser;
        std::u16string_view notice;
    } cases[] = {
        {u"<html lang=\"en\"><p>a@b.jp", false, kEnglishDeletionText},
        {u"<!DOCTYPE html><HTML LANG='ja-JP'><p>a@b.jp", true, kDeletionText},
        {u"<html xml:lang=\"de\"><p>a@b.jp", false, kEnglishDeletionText},
        {u"<html><p lang=\"en\">a@b.jp", false, kDeletionText},
        {u"<html><p lang=\"ja\">a@b.jp", true, kEnglishDeletionText},
        {u"<p>a@b.jp", true, kEnglishDeletionText},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeletionTextFor(c.page, c.englishUser), c.notice)
            << Narrow(std::u16string(c.page));
        FixOptions options = Options(FixMethod::Delete);
        options.deletionText = DeletionTextFor(c.page, c.englishUser);
        EXPECT_NE(Fix(c.page, {{u"a@b.jp"}}, options).find(c.notice), std::u16string::npos);
    }
}

// A window shows how far the fix has gone through the page, and can stop it.
TEST(FixText, ReportsHowFarItGotAndStopsWhenCancelled) {
    std::u16string page;
    for (int i = 0; i < 200; ++i)
        page +=
            u"<p><a href=\"mailto:a" + std::u16string(1, u'a' + i % 26) + u"@b.jp\">x</a></p>\n";
    for (FixMethod method : {FixMethod::NormalCodes, FixMethod::JavaScript, FixMethod::Delete}) {
        FixOptions options = Options(method);
        std::vector<std::size_t> reached;
        options.reached = [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, page.size());
            reached.push_back(done);
        };
        Fix(page, {{u"aa@b.jp"}, {u"ab@b.jp"}}, options);
        ASSERT_FALSE(reached.empty()) << static_cast<int>(method);
        EXPECT_TRUE(std::is_sorted(reached.begin(), reached.end()));
        EXPECT_EQ(reached.back(), page.size());

        std::atomic<bool> cancel{true};
        options.cancel = &cancel;
        options.reached = {};
        EXPECT_LT(Fix(page, {{u"aa@b.jp"}, {u"ab@b.jp"}}, options).size(), page.size() / 2)
            << static_cast<int>(method);
    }
}

TEST(FixText, EarlierItemWinsWhenOneContainsTheOther) {
    const std::u16string notice(kDeletionText);
    const std::u16string page = u"Write to a@b. Or a@b";
    EXPECT_EQ(Fix(page, {{u"a@b"}, {u"a@b."}}, Options(FixMethod::Delete)),
              u"Write to " + notice + u". Or " + notice);
    EXPECT_EQ(Fix(page, {{u"a@b."}, {u"a@b"}}, Options(FixMethod::Delete)),
              u"Write to " + notice + u" Or " + notice);
}

// Where the address stands decides its form, so that the page still works.
TEST(FixText, ContextDecidesTheForm) {
    struct Case {
        std::u16string page, expectedAround;  // the fixed page must hold expectedAround
    };
    const Case cases[] = {
        {u"<script>var m = 'a@b';</script>", u"var m = 'a\\u0040b';"},
        {u"<script>m=\"a@b\"</script>", u"m=\"a\\u0040b\""},
        {u"<script>u='<a href=\"mailto:a@b\">';</script>", u"<a href=\"mailto:a\\u0040b\">"},
        {u"<style>p:after{content:\"a@b\"}</style>", u"content:\"a\\40 b\""},
    };
    for (const auto& c : cases) {
        for (FixMethod method : {FixMethod::NormalCodes, FixMethod::JavaScript}) {
            const std::u16string fixed = Fix(c.page, {{u"a@b"}}, Options(method));
            EXPECT_NE(fixed.find(c.expectedAround), std::u16string::npos) << Narrow(fixed);
        }
    }

    // Inside a tag, in title or textarea and in comments: references, never a script block.
    const std::u16string referencesOnly[] = {
        u"<a href=\"mailto:a@b?subject=hi\">x</a>",
        u"<a href=\"http://a@b/\">x</a>",
        u"<meta content=\"write to a@b now\">",
        u"<title>a@b</title>",
        u"<textarea>a@b</textarea>",
        u"<!-- a@b -->",
    };
    for (const auto& page : referencesOnly) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            FixOptions options = Options(FixMethod::JavaScript, seed);
            options.scriptWholeLink = false;  // else the mail link is written whole by a script
            const std::u16string fixed = Fix(page, {{u"a@b"}}, options);
            EXPECT_EQ(fixed.find(u"script"), std::u16string::npos) << Narrow(fixed);
            EXPECT_EQ(fixed.find(u'@'), std::u16string::npos) << Narrow(fixed);
            EXPECT_EQ(DecodeReferences(fixed), page) << Narrow(fixed);
        }
    }
}

// Where no coded form is safe (the page's own data, text used as written, a
// context not known for sure) every method leaves the bytes alone, and the
// scan says so; SVG/MathML text and escaped markup in text get references.
TEST(FixText, PageCodeAndRawTextStayAndAreReportedAsSuch) {
    const std::u16string leftAlone[] = {
        u"<script type=\"text/template\"><p>a@b.jp</p></script>",
        u"<xmp>a@b.jp</xmp>",
        u"<plaintext>a@b.jp",
        u"<svg><![CDATA[a@b.jp]]></svg>",
        u"<div><svg><g></div>a@b.jp",
    };
    for (const auto& page : leftAlone) {
        for (FixMethod method : {FixMethod::NormalCodes, FixMethod::JavaScript, FixMethod::Delete})
            EXPECT_EQ(Fix(page, {{u"a@b.jp"}}, Options(method)), page) << Narrow(page);
        const auto left = AddressesLeftAlone(page);
        ASSERT_EQ(left.size(), 1u) << Narrow(page);
        EXPECT_EQ(left[0], u"a@b.jp");
    }
    // The same address in the text around is still fixed; items without an at sign stay there too.
    const std::u16string mixed = u"a@b.jp qq <xmp>a@b.jp qq</xmp>";
    const std::u16string fixed =
        Fix(mixed, {{u"a@b.jp"}, {u"qq"}}, Options(FixMethod::NormalCodes));
    EXPECT_TRUE(fixed.ends_with(u"<xmp>a@b.jp qq</xmp>")) << Narrow(fixed);
    EXPECT_EQ(fixed.find(u"a@b.jp"), fixed.find(u"<xmp>") + 5) << Narrow(fixed);
    EXPECT_EQ(fixed.find(u"qq"), fixed.find(u"<xmp>") + 12) << Narrow(fixed);
    EXPECT_TRUE(AddressesLeftAlone(u"<p>a@b.jp</p>").empty());
    EXPECT_EQ(kLeftAloneReason, u"in page code, not changed");
}

TEST(FixText, ForeignContentAndEscapedMarkupTakeReferences) {
    const std::u16string pages[] = {
        u"<svg><text>a@b</text></svg>",
        u"<math><mi>a@b</mi></math>",
        u"<svg><style><img title=\"</style>a@b <img src=x onerror=alert(1)>\"></style></svg>",
        u"<pre>&lt;a href=\"mailto:a@b\"&gt;a@b&lt;/a&gt; value=\"a@b\"</pre>",
    };
    for (const auto& page : pages) {
        for (int hex = 0; hex <= 3; ++hex) {
            FixOptions options = Options(FixMethod::JavaScript);
            options.useHexCode = hex;
            options.plainEncodeType = page.starts_with(u"<pre>") ? 2 : 4;
            const std::u16string fixed = Fix(page, {{u"a@b"}}, options);
            EXPECT_EQ(fixed.find(u"<script"), std::u16string::npos) << Narrow(fixed);
            EXPECT_EQ(fixed.find(u'%'), std::u16string::npos) << Narrow(fixed);
            EXPECT_EQ(DecodeReferences(fixed), DecodeReferences(page)) << Narrow(fixed);
        }
    }
}

TEST(FixText, ExistingReferencesAndPercentCodesAreNotCodedAgain) {
    const std::u16string page =
        u"<p>&#64; %40 &amp; &lt;x&gt; <a href=\"mailto:x%40y\">a@b</a></p>";
    const std::u16string fixed = Fix(page, {{u"a@b"}}, Options(FixMethod::NormalCodes));
    EXPECT_EQ(fixed.substr(0, 46), page.substr(0, 46)) << Narrow(fixed);
    EXPECT_EQ(DecodeReferences(Between(fixed, u"\">", u"</a>")), u"a@b");
}

TEST(FixText, FixedSeedGivesTheSameResult) {
    const std::u16string page = u"<a href=\"mailto:a@b\">a@b</a> c@d";
    const std::vector<FixItem> items = {{u"a@b"}, {u"c@d"}};
    EXPECT_EQ(FixText(page, items, Options(FixMethod::JavaScript, 9)),
              FixText(page, items, Options(FixMethod::JavaScript, 9)));
}

// A page with addresses in every kind of context, each several times.
const std::u16string kContextPage =
    u"<html><head><title>a@b.jp</title><style>p:after{content:\"c@d.jp\"}</style>\r\n"
    u"<script>var m = 'a@b.jp'; u='<a href=\"mailto:c@d.jp\">';</script></head>\r\n"
    u"<body><a href=\"mailto:a@b.jp\">a@b.jp</a> <a href=\"mailto:c@d.jp?subject=x\">c@d.jp</a>\r\n"
    u"<input value=\"c@d.jp\"> <!-- a@b.jp --> <textarea>c@d.jp</textarea> Write to a@b.jp. or "
    u"c@d.jp@e.jp</body></html>";

std::u16string FixInPieces(std::u16string_view page, const std::vector<std::u16string_view>& items,
                           const FixOptions& options) {
    std::u16string joined;
    EXPECT_TRUE(FixTextInPieces(page, items, options, [&](std::u16string_view piece) {
        joined += piece;
        return true;
    }));
    return joined;
}

// The batch fix's form: every occurrence listed, the result in pieces.
TEST(FixTextInPieces, WritesWhatFixTextReturns) {
    std::vector<std::u16string_view> listed = FindMailAddresses(kContextPage);
    ASSERT_GE(listed.size(), 12u);
    for (FixMethod method : {FixMethod::NormalCodes, FixMethod::JavaScript, FixMethod::Delete}) {
        for (int type : {-1, 3}) {
            for (std::uint64_t seed = 1; seed <= 5; ++seed) {
                FixOptions options = Options(method, seed);
                options.plainEncodeType = type;
                std::vector<FixItem> items;
                for (std::u16string_view item : listed)
                    items.push_back({std::u16string(item), true});
                const std::u16string whole = Fix(kContextPage, items, options);
                options.random = std::make_shared<RandomSource>(seed);
                EXPECT_EQ(Narrow(FixInPieces(kContextPage, listed, options)), Narrow(whole));
            }
        }
    }
    // Hand-added items (without an at sign, or with two) take the plain passes.
    const std::vector<std::u16string_view> handAdded = {u"a@b.jp", u"Write", u"c@d@e"};
    const std::vector<FixItem> items = {{u"a@b.jp"}, {u"Write"}, {u"c@d@e"}};
    EXPECT_EQ(Narrow(FixInPieces(kContextPage, handAdded, Options(FixMethod::JavaScript, 4))),
              Narrow(Fix(kContextPage, items, Options(FixMethod::JavaScript, 4))));

    int calls = 0;
    EXPECT_FALSE(FixTextInPieces(kContextPage, listed, Options(FixMethod::JavaScript),
                                 [&](std::u16string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

// Forms for contexts in which no at sign of the page stands are left out;
// that must change nothing that is written.
TEST(FixText, FormsForContextsWithoutAtSignsChangeNothing) {
    // The same item on a page without and with an at sign in a script: the
    // same draws, so the same references in the text.
    const std::u16string text = u"<p>a@b</p>";
    const std::u16string withScript = text + u"<script>x='c@d'</script>";
    const std::u16string plain = Fix(text, {{u"a@b"}}, Options(FixMethod::NormalCodes, 3));
    const std::u16string scripted = Fix(withScript, {{u"a@b"}}, Options(FixMethod::NormalCodes, 3));
    EXPECT_EQ(scripted.substr(0, plain.size()), plain);
    EXPECT_EQ(scripted.substr(plain.size()), u"<script>x='c@d'</script>");
    // A hand-added item without an at sign stands where no at sign does: in
    // a script it is written as it is (its script form), not dropped.
    const std::u16string page = u"<script>var s='hello';</script> a@b";
    const std::u16string fixed = Fix(page, {{u"hello"}, {u"a@b"}}, Options(FixMethod::JavaScript));
    EXPECT_NE(fixed.find(u"var s='hello';"), std::u16string::npos) << Narrow(fixed);
}

TEST(FixText, ItemThatDoesNotOccurChangesNothing) {
    const std::u16string page = u"<p>nothing here</p>";
    EXPECT_EQ(Fix(page, {{u"hand added"}, {u"x@y"}}, Options(FixMethod::JavaScript)), page);
    EXPECT_EQ(Fix(page, {}, Options(FixMethod::JavaScript)), page);
}

}  // namespace
}  // namespace glyphveil

namespace glyphveil {
namespace {

// A script block is written only where it runs where it stands: inside
// template and noscript, and anywhere in a page whose policy forbids inline
// scripts, the script types give references; the fix says when the policy
// was the reason.
TEST(FixText, ScriptBlocksOnlyWhereAScriptRuns) {
    struct Case {
        std::u16string page;
        bool scripts;        // some script block is written
        bool policyForbids;  // the notes name the policy
    };
    const Case cases[] = {
        {u"<p>a@b.org</p>", true, false},
        {u"<template><p>a@b.org</p></template>", false, false},
        {u"<template><template></template><p>a@b.org</p></template>", false, false},
        {u"<noscript><p>a@b.org</p></noscript>", false, false},
        {u"<template></template><p>a@b.org</p>", true, false},
        {u"<meta http-equiv=\"Content-Security-Policy\" content=\"script-src "
         u"'self'\"><p>a@b.org</p>",
         false, true},
        {u"<meta http-equiv=\"content-security-policy\" content=\"default-src "
         u"'none'\"><p>a@b.org</p>",
         false, true},
        {u"<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'unsafe-inline' "
         u"'nonce-x1'\">a@b.org",
         false, true},
        {u"<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'self' "
         u"'unsafe-inline'\">a@b.org",
         true, false},
        {u"<meta http-equiv=\"Content-Security-Policy\" content=\"img-src 'self'\">a@b.org", true,
         false},
        {u"<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src "
         u"'unsafe-inline'\">"
         u"a@b.org",
         true, false},
    };
    for (const Case& c : cases) {
        for (int type : {3, 4, 5}) {
            FixOptions options = Options(FixMethod::JavaScript);
            options.plainEncodeType = type;
            FixNotes notes;
            options.notes = &notes;
            const std::u16string fixed = Fix(c.page, {{u"a@b.org"}}, options);
            SCOPED_TRACE(Narrow(fixed));
            EXPECT_EQ(fixed.find(kScriptStart) != std::u16string::npos, c.scripts);
            EXPECT_EQ(notes.inlineScriptsForbidden, c.policyForbids);
            EXPECT_EQ(fixed.find(u"a@b.org"), std::u16string::npos);
            if (!c.scripts) {
                EXPECT_EQ(DecodeReferences(fixed), c.page);
            }
        }
    }
}

// In a script, the at sign becomes "\u0040" where the script reads it as an
// at sign; the raw text of a tagged template literal is read as written, so
// an address there stays (and is reported as left alone).
TEST(FixText, TaggedTemplateLiteralsStayAsTheyAre) {
    const std::u16string page =
        u"<script>a=String.raw`x a@b.org`; b=`${a} a@b.org`; c=html`<p>${`a@b.org`}</p> a@b.org`;"
        u" d='a@b.org'; e=/a@b.org/; f=x / 2 + `a@b.org` /* a@b.org */</script>";
    const std::u16string expected =
        u"<script>a=String.raw`x a@b.org`; b=`${a} a\\u0040b.org`; "
        u"c=html`<p>${`a\\u0040b.org`}</p> a@b.org`;"
        u" d='a\\u0040b.org'; e=/a\\u0040b.org/; f=x / 2 + `a\\u0040b.org` /* a\\u0040b.org "
        u"*/</script>";
    for (FixMethod method : {FixMethod::NormalCodes, FixMethod::JavaScript})
        EXPECT_EQ(Narrow(Fix(page, {{u"a@b.org"}}, Options(method))), Narrow(expected));
    EXPECT_EQ(AddressesLeftAlone(page).size(), 2u);
    // An unterminated literal: where it ends can't be told, so nothing after it changes.
    const std::u16string open = u"<script>x=tag`a@b.org; y='a@b.org'</script>";
    EXPECT_EQ(Fix(open, {{u"a@b.org"}}, Options(FixMethod::JavaScript)), open);
}

// A link value keeps its characters (references only, no percent codes)
// where a style rule selects links by their href, and a page read as XML
// gets numeric references only.
TEST(FixText, HrefSelectorsAndXmlPagesLimitTheForms) {
    const std::u16string page =
        u"<style>a[href$=\".org\"]{color:red}</style><a href=\"mailto:a@b.org\">x</a> a@b.org";
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        FixOptions options = Options(FixMethod::NormalCodes, seed);
        options.useHexCode = static_cast<int>(1 + seed % 3);  // 1 and 3 may write percent codes
        options.plainEncodeType = 1;
        options.xmlPage = seed % 2 == 0;
        const std::u16string fixed = Fix(page, {{u"a@b.org"}}, options);
        SCOPED_TRACE(Narrow(fixed));
        EXPECT_EQ(fixed.find(u'%'), std::u16string::npos);
        EXPECT_EQ(DecodeReferences(fixed), page);
        if (options.xmlPage) {
            EXPECT_EQ(std::regex_search(Narrow(fixed), std::regex("&[a-z]")), false);
        }
    }
}

}  // namespace
}  // namespace glyphveil
