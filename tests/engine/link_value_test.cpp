// SPDX-License-Identifier: MIT
// Recognised link values: percent codes, URL prefixes, fragments.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

constexpr int kRuns = 200;

const EngineSetup kPercentLinks{
    .useHexCode = 1, .notConvertHTMLTag = true, .convertINQuotes = true};

// Splits a type-0 output into the form written for each character.
std::vector<std::u16string> Tokens(std::u16string_view s) {
    std::vector<std::u16string> tokens;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t length = 1;
        if (s[i] == u'&') length = s.find(u';', i) - i + 1;
        if (s[i] == u'%') length = 3;
        tokens.emplace_back(s.substr(i, length));
        i += length;
    }
    return tokens;
}

// The forms each character of the link value took over many runs, by position.
std::vector<std::set<std::u16string>> FormsOverRuns(const EngineSetup& setup,
                                                    std::u16string_view prefix,
                                                    std::u16string_view value) {
    std::vector<std::set<std::u16string>> forms(value.size());
    for (int run = 0; run < kRuns; ++run) {
        TessaronCore engine = MakeEngine(setup, 1000 + run);
        const std::u16string result =
            engine.ConvertStrings(std::u16string(prefix) + u"\"" + std::u16string(value) + u"\">");
        std::u16string_view coded(result);
        coded.remove_prefix(prefix.size() + 1);
        coded.remove_suffix(2);
        const auto tokens = Tokens(coded);
        EXPECT_EQ(tokens.size(), value.size()) << Utf8(result);
        for (std::size_t i = 0; i < tokens.size() && i < value.size(); ++i)
            forms[i].insert(tokens[i]);
    }
    return forms;
}

std::set<std::u16string> Set(std::initializer_list<std::u16string_view> items) {
    return {items.begin(), items.end()};
}

TEST(LinkValue, MailtoStaysDecimalAtSignIsPercentOthersMix) {
    const auto forms = FormsOverRuns(kPercentLinks, u"<a href=", u"mailto:x@y");
    const char16_t* kMailto[] = {u"&#109;", u"&#97;",  u"&#105;", u"&#108;",
                                 u"&#116;", u"&#111;", u"&#58;"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(forms[i], Set({kMailto[i]})) << i;
    EXPECT_EQ(forms[7], Set({u"&#120;", u"%78"}));
    EXPECT_EQ(forms[8], Set({u"%40"}));
    EXPECT_EQ(forms[9], Set({u"&#121;", u"%79"}));
}

// A web link is read by the browser, which keeps a percent code as written
// (the page asked for would change): its value gets references only.
TEST(LinkValue, UrlPrefixesAndWebLinksStayReferences) {
    for (std::u16string_view scheme : {u"http://", u"https://", u"ftp://"}) {
        const std::u16string value = std::u16string(scheme) + u"h/p";
        const auto forms = FormsOverRuns(kPercentLinks, u"<a href=", value);
        for (std::size_t i = 0; i < scheme.size(); ++i)
            EXPECT_EQ(forms[i].size(), 1u) << Utf8(value) << " at " << i;
        EXPECT_EQ(forms[scheme.size()], Set({u"&#104;"}));
        EXPECT_EQ(forms[scheme.size() + 1], Set({u"&#47;"}));
        EXPECT_EQ(forms[scheme.size() + 2], Set({u"&#112;"}));
    }
}

TEST(LinkValue, NoPercentCodesFromTheFragmentOn) {
    const auto forms = FormsOverRuns(kPercentLinks, u"<a href=", u"mailto:a@b#c@");
    EXPECT_EQ(forms[9], Set({u"&#98;", u"%62"}));
    EXPECT_EQ(forms[10], Set({u"&#35;"}));
    EXPECT_EQ(forms[11], Set({u"&#99;"}));
    EXPECT_EQ(forms[12], Set({u"%40"}));  // '@' is always its percent code in a value
}

TEST(LinkValue, ClosingQuoteForgetsTheFragmentAndTheLink) {
    constexpr std::u16string_view kExpectedStart =
        u"<a href=\"&#35;\">&#120;</a><i title=\"y\"><a href=\"";
    std::set<std::u16string> afterFragment;
    for (int run = 0; run < kRuns; ++run) {
        TessaronCore engine = MakeEngine(kPercentLinks, run);
        const std::u16string result =
            engine.ConvertStrings(u"<a href=\"#\">x</a><i title=\"y\"><a href=\"mailto:z\">");
        ASSERT_EQ(Utf8(result.substr(0, kExpectedStart.size())), Utf8(kExpectedStart));
        ASSERT_EQ(result.substr(result.size() - 2), u"\">");
        afterFragment.insert(
            result.substr(kExpectedStart.size(), result.size() - kExpectedStart.size() - 2));
    }
    constexpr std::u16string_view kMailto = u"&#109;&#97;&#105;&#108;&#116;&#111;&#58;";
    EXPECT_EQ(afterFragment,
              Set({std::u16string(kMailto) + u"&#122;", std::u16string(kMailto) + u"%7A"}));
}

// A percent code means the same as the character only for letters, digits,
// "-._~" and '@': a coded delimiter would change the link, and a unit above
// 127 has no one-byte code. Those get a decimal reference every time.
TEST(LinkValue, DelimitersAndNonAsciiNeverGetPercentCodes) {
    // In a mail address; the unreserved characters stand first, since after
    // the '?' the query keeps its bytes.
    const std::u16string_view value = u"mailto:-._~=&+:;, \u00e9\u3042?";
    const auto forms = FormsOverRuns(kPercentLinks, u"<a href=", value);
    for (std::size_t i = 7; i < value.size(); ++i) {
        const bool percentAllowed = i < 11;
        for (const auto& form : forms[i]) {
            EXPECT_TRUE(form[0] == u'&' || form[0] == u'%') << Utf8(form);
            if (!percentAllowed) {
                EXPECT_EQ(form[0], u'&') << "position " << i << ": " << Utf8(form);
            }
        }
        if (percentAllowed) {
            EXPECT_EQ(forms[i].size(), 2u) << i;
        }
    }
}

TEST(LinkValue, TwoByteCharactersInAValueFollowTheTwoByteTest) {
    TessaronCore engine = MakeEngine({.notConvertHTMLTag = true, .convertINQuotes = true});
    EXPECT_EQ(engine.ConvertStrings(u"<a href=\"\u3042\u8a9e\">"), u"<a href=\"&#12354;\u8a9e\">");
    TessaronCore kept =
        MakeEngine({.notConvertHTMLTag = true, .convertINQuotes = true, .convertTwoByte = false});
    EXPECT_EQ(kept.ConvertStrings(u"<a href=\"\u3042\">"), u"<a href=\"\u3042\">");
}

TEST(LinkValue, HrefMustFollowAtLeastOneMoreCharacterOfTheSameCall) {
    // Both calls start inside a tag; "href=" alone is five characters of this
    // call's output, which is too few to be a link.
    TessaronCore engine = MakeEngine({.onlyConvertHTMLTagElements = true});
    EXPECT_EQ(engine.ConvertStrings(u"<"), u"<");
    EXPECT_EQ(engine.ConvertStrings(u"href=\"x\">"), u"href=\"x\">");
    TessaronCore longer = MakeEngine({.onlyConvertHTMLTagElements = true});
    EXPECT_EQ(longer.ConvertStrings(u"<"), u"<");
    EXPECT_EQ(longer.ConvertStrings(u" href=\"x\">"), u" href=\"&#120;\">");
}

TEST(LinkValue, ScriptTypesDelimitTheValueByDoubleQuotesToo) {
    TessaronCore engine =
        MakeEngine({.encodeType = 5, .notConvertHTMLTag = true, .convertINQuotes = true});
    const ParsedScript parsed =
        ParseScriptResult(engine.ConvertStrings(u"<a href=\"mailto:x@y\">"));
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(Utf8(parsed.Joined()),
              Utf8(u"<a href=\"&#109;&#97;&#105;&#108;&#116;&#111;&#58;&#120;&#64;&#121;\">"));
}

// Where in a link value a percent code may stand: '^' marks a unit that gets
// one in some runs, '.' one that never does. Only a mail address decodes it
// to the same thing; browsers keep it as written in a path, a port, a user
// name, an existing escape and a query, and another scheme may not decode it.
struct PercentCase {
    std::u16string_view value;
    std::string_view mask;
};

const PercentCase kPercentCases[] = {
    {u"mailto:a@b?subject=Hello%20World", ".......^^^......................"},
    {u"mailto:a%40b@c", ".......^...^^^"},
    {u"mailto:a%g", ".......^.^"},  // no escape: '%' and a non-hex unit
    {u"mailto:a#b", ".......^.."},
    {u"Mailto:x@y", ".........."},
    {u"tel:123", "......."},
    {u"http://u:p@h:80/p?q", "..................."},
    {u"https://[::1]:8080/x", "...................."},
    {u"a/b.css", "......."},
};

std::string PercentMask(std::u16string_view value) {
    const auto forms = FormsOverRuns(kPercentLinks, u"<a href=", value);
    std::string mask;
    for (const auto& set : forms) {
        bool percent = false;
        for (const auto& form : set) percent = percent || form[0] == u'%';
        mask += percent ? '^' : '.';
    }
    return mask;
}

TEST(LinkValue, PercentCodesOnlyWhereTheLinkKeepsItsMeaning) {
    for (const PercentCase& c : kPercentCases) {
        // Every unit of a case may come out plain when it is not coded at all.
        EXPECT_EQ(PercentMask(c.value), c.mask) << Utf8(c.value);
    }
}

TEST(LinkValue, TheRuleBeginsAfreshWithEachValue) {
    // The query of one link does not reach into the next.
    std::set<std::u16string> results;
    for (int run = 0; run < kRuns; ++run) {
        TessaronCore engine = MakeEngine(kPercentLinks, run);
        engine.ConvertStrings(u"<a href=\"mailto:a?b\"></a>");
        const std::u16string result = engine.ConvertStrings(u"<a href=\"mailto:h\">");
        constexpr std::u16string_view kStart =
            u"<a href=\"&#109;&#97;&#105;&#108;&#116;&#111;&#58;";
        ASSERT_EQ(Utf8(result.substr(0, kStart.size())), Utf8(kStart));
        results.insert(result.substr(kStart.size()));  // the form of 'h' and "\">"
    }
    EXPECT_EQ(results, Set({u"&#104;\">", u"%68\">"}));
}

TEST(LinkValue, AValueOutsideAKeptTagIsShownSoGetsNoPercentCodes) {
    // Tags are not kept, so "<a href=..." is text the page shows; type 3
    // leaves "href=" plain, so the engine still sees a link value.
    for (int run = 0; run < kRuns; ++run) {
        TessaronCore engine = MakeEngine(
            {.encodeType = kEncodeScript, .useHexCode = 1, .convertINQuotes = true}, run);
        const ParsedScript parsed =
            ParseScriptResult(engine.ConvertStrings(u"<a href=\"mailto:x@y\">"));
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(Utf8(parsed.Joined()), Utf8(u"&#60;a href=\"mailto:x&#64;y\">"));
    }
}

}  // namespace
}  // namespace glyphveil::test
