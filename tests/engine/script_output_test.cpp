// SPDX-License-Identifier: MIT
// The script types: the block, its chunks, escapes and the no-script part.
#include "engine/script_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/random_source.h"
#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

constexpr std::u16string_view kHead = u"<script type=\"text/javascript\">\r\n<!--\r\n";
constexpr std::u16string_view kTail = u"\r\n//-->\r\n</script>";

std::u16string Block(std::u16string_view lines) {
    return std::u16string(kHead) + std::u16string(lines) + std::u16string(kTail);
}

TEST(ScriptOutput, OneCharacterIsOneLine) {
    TessaronCore engine = MakeEngine({.encodeType = 3});
    EXPECT_EQ(engine.ConvertStrings(u"x"), Block(u"document.write(\"x\");"));
}

// The text's quotes are its own: the string escapes a double quote, and an
// apostrophe needs nothing (it used to stand for a double quote and made
// `"q"` show as `'q'`).
TEST(ScriptOutput, QuotesStayAsTheyAre) {
    TessaronCore engine = MakeEngine({.encodeType = 3});
    EXPECT_EQ(engine.ConvertStrings(u"\""), Block(u"document.write(\"\\\"\");"));
    EXPECT_EQ(engine.ConvertStrings(u"'"), Block(u"document.write(\"'\");"));
    // An address with an apostrophe stays whole inside its link value.
    TessaronCore link =
        MakeEngine({.encodeType = 3, .notConvertHTMLTag = true, .convertINQuotes = true});
    const ParsedScript parsed =
        ParseScriptResult(link.ConvertStrings(u"<a href=\"mailto:o'neil@example.com\">"));
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(Utf8(parsed.Joined()), Utf8(u"<a href=\"mailto:o'neil&#64;example.com\">"));
}

TEST(ScriptOutput, TwoCharactersAreAlwaysTwoLines) {
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        TessaronCore engine = MakeEngine({.encodeType = 3}, seed);
        EXPECT_EQ(engine.ConvertStrings(u"ab"),
                  Block(u"document.write(\"a\");\r\ndocument.write(\"b\");"));
    }
}

TEST(ScriptOutput, NoScriptTextFollowsTheBlock) {
    TessaronCore engine = MakeEngine({.encodeType = 3});
    EXPECT_EQ(engine.ConvertStrings(u"x", u"y"),
              Block(u"document.write(\"x\");") + u"\r\n<noscript>\r\ny\r\n</noscript>");
    TessaronCore named = MakeEngine({.encodeType = 5});
    EXPECT_EQ(*ParseScriptResult(named.ConvertStrings(u"x", u"&")).noScript, u"&amp;");
}

// Empty text: no block (it would write nothing); a fallback text still gets
// its element so nothing typed is dropped; both empty give "".
TEST(ScriptOutput, EmptyText) {
    for (int type = 3; type <= 6; ++type) {
        TessaronCore engine = MakeEngine({.encodeType = type});
        EXPECT_EQ(engine.ConvertStrings(u"", u""), u"");
        const std::u16string result = engine.ConvertStrings(u"", u"y");
        EXPECT_EQ(result.substr(0, 12), u"<noscript>\r\n") << type;
        EXPECT_EQ(DecodeReferences(*ParseScriptResult(result).noScript, false), u"y") << type;
    }
}

struct TypeResult {
    int type;
    int useHexCode;
    std::u16string_view written;  // what the joined lines write
};

TEST(ScriptOutput, LinesWriteTheConvertedText) {
    const TypeResult kCases[] = {
        {3, 0, u"a&#64;b"},         {3, 2, u"a&#x40;b"},
        {5, 0, u"&#97;&#64;&#98;"}, {5, 2, u"&#x61;&#x40;&#x62;"},
        {9, 0, u"&#97;&#64;&#98;"},
    };
    for (const auto& c : kCases) {
        for (std::uint64_t seed = 0; seed < 30; ++seed) {
            TessaronCore engine =
                MakeEngine({.encodeType = c.type, .useHexCode = c.useHexCode}, seed);
            const ParsedScript parsed = ParseScriptResult(engine.ConvertStrings(u"a@b"));
            ASSERT_EQ(parsed.error, "");
            EXPECT_EQ(Utf8(parsed.Joined()), Utf8(c.written)) << c.type;
            EXPECT_FALSE(parsed.noScript.has_value());
        }
    }
}

TEST(ScriptOutput, TypeFourWritesMixedCode) {
    std::set<std::u16string> seen;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        TessaronCore engine = MakeEngine({.encodeType = 4}, seed);
        const ParsedScript parsed = ParseScriptResult(engine.ConvertStrings(u"a@b"));
        ASSERT_EQ(parsed.error, "");
        seen.insert(parsed.Joined());
    }
    const std::set<std::u16string> expected = {u"a&#64;b", u"&#97;&#64;b", u"a&#64;&#98;",
                                               u"&#97;&#64;&#98;"};
    EXPECT_EQ(seen, expected);
}

TEST(ScriptOutput, ChunkLengthsReachHalfTheTextRoundedToEven) {
    // L -> m: 1 -> 0 (one chunk of 1), 3 -> 2, 5 -> 2, 7 -> 4, 9 -> 4, 11 -> 6.
    const std::pair<int, std::size_t> kCases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2},  {5, 2},
                                                  {6, 3}, {7, 4}, {9, 4}, {11, 6}, {41, 20}};
    for (const auto& [length, m] : kCases) {
        std::set<std::size_t> lengths;
        for (std::uint64_t seed = 0; seed < 400; ++seed) {
            TessaronCore engine = MakeEngine({.encodeType = 3}, seed);
            const ParsedScript parsed =
                ParseScriptResult(engine.ConvertStrings(std::u16string(length, u'z')));
            ASSERT_EQ(parsed.error, "");
            ASSERT_EQ(parsed.Joined().size(), static_cast<std::size_t>(length));
            for (const auto& chunk : parsed.chunks) lengths.insert(chunk.size());
        }
        // Every length from 1 to m occurs, and none above.
        EXPECT_EQ(*lengths.begin(), 1u) << length;
        EXPECT_EQ(*lengths.rbegin(), m) << length;
        EXPECT_EQ(lengths.size(), m) << length;
    }
    EXPECT_EQ(HalfToEven(0), 0u);
    EXPECT_EQ(HalfToEven(13), 6u);
    EXPECT_EQ(HalfToEven(15), 8u);
}

TEST(ScriptOutput, ChunksIgnoreReferenceBoundaries) {
    bool split = false;
    for (std::uint64_t seed = 0; seed < 100 && !split; ++seed) {
        TessaronCore engine = MakeEngine({.encodeType = 5}, seed);
        const ParsedScript parsed = ParseScriptResult(engine.ConvertStrings(u"ab"));
        for (const auto& chunk : parsed.chunks)
            split = split || std::count(chunk.begin(), chunk.end(), u'&') !=
                                 std::count(chunk.begin(), chunk.end(), u';');
    }
    EXPECT_TRUE(split);
}

TEST(ScriptOutput, LineBreakBecomesBrWithoutALineBreak) {
    TessaronCore engine = MakeEngine({.encodeType = 3, .insertBRTag = true});
    EXPECT_EQ(ParseScriptResult(engine.ConvertStrings(u"a\r\nb")).Joined(), u"a<br />b");
}

// Everything JavaScript or the HTML tokenizer would misread inside a
// document.write string is escaped, after cutting, so the lines still write
// the converted text (each line break as one LF) and the block can't end early.
TEST(ScriptOutput, EscapesKeepTheWrittenTextExact) {
    const std::u16string text = std::u16string(u"a\\b\r\nc\rd\ne\u2028f\u2029g</script>h<") +
                                u'\0' + u"/i\\\\</\U0001F600<!--<script>\"";
    const std::u16string written = std::u16string(u"a\\b\nc\nd\ne\u2028f\u2029g</script>h<") +
                                   u'\0' + u"/i\\\\</\U0001F600<!--<script>\"";
    std::set<std::size_t> lineCounts;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        // Tags are kept, so each '<' reaches the script string as it is.
        TessaronCore engine = MakeEngine({.encodeType = 3, .notConvertHTMLTag = true}, seed);
        const std::u16string result = engine.ConvertStrings(text);
        const ParsedScript parsed = ParseScriptResult(result);
        ASSERT_EQ(parsed.error, "") << Utf8(result);
        ASSERT_EQ(Utf8(parsed.Joined()), Utf8(written));
        lineCounts.insert(parsed.chunks.size());
        // The HTML tokenizer ends a script only at "</script"; it appears
        // once. Nor does any "<!" or "<s" reach it: in the block's escaped
        // state they would hide that end.
        EXPECT_EQ(result.find(u"</"), result.size() - 9) << Utf8(result);
        EXPECT_EQ(result.find(u"<!", 40), std::u16string::npos) << Utf8(result);
        EXPECT_EQ(result.find(u"<s", 40), std::u16string::npos) << Utf8(result);
    }
    EXPECT_GT(lineCounts.size(), 3u);  // the cuts really vary
}

TEST(ScriptOutput, EscapesAreMadePerLine) {
    // Two units always make two lines (m = 1). Tags are kept, so '<' stays itself.
    TessaronCore engine = MakeEngine({.encodeType = 3, .notConvertHTMLTag = true});
    // The CR of a pair cut in two adds nothing; the LF writes the line break.
    EXPECT_EQ(engine.ConvertStrings(u"\r\n"),
              Block(u"document.write(\"\");\r\ndocument.write(\"\\n\");"));
    // A "</" cut in two needs no escape: the '<' ends one string.
    EXPECT_EQ(engine.ConvertStrings(u"</"),
              Block(u"document.write(\"<\");\r\ndocument.write(\"/\");"));
    EXPECT_EQ(engine.ConvertStrings(u"\\\u2028"),
              Block(u"document.write(\"\\\\\");\r\ndocument.write(\"\\u2028\");"));
}

// Chromium drops an LF that starts a document.write chunk after an earlier
// CR LF, so no CR is ever written: CR LF, a lone CR and a lone LF all become
// "\n", wherever the cuts fall.
TEST(ScriptOutput, EveryLineBreakIsWrittenAsOneLineFeed) {
    const std::u16string_view kTexts[] = {u"a\r\nb", u"a\rb", u"a\nb", u"\r\r\n\n\r",
                                          u"x\r\n\r\ny\r\nz"};
    for (std::u16string_view text : kTexts) {
        std::u16string expected;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
            expected += text[i] == u'\r' ? u'\n' : text[i];
        }
        for (std::uint64_t seed = 0; seed < 50; ++seed) {
            TessaronCore engine = MakeEngine({.encodeType = 3}, seed);
            const std::u16string result = engine.ConvertStrings(text);
            const ParsedScript parsed = ParseScriptResult(result);
            ASSERT_EQ(parsed.error, "") << Utf8(result);
            EXPECT_EQ(Utf8(parsed.Joined()), Utf8(expected)) << Utf8(result);
            EXPECT_EQ(result.find(u"\\r"), result.npos) << Utf8(result);
        }
    }
}

// A cut between the halves of a surrogate pair moves one unit on, so both
// halves are written by one line; every other cut stays where the drawn
// length puts it, and the draws are the same.
TEST(ScriptOutput, ASurrogatePairIsNeverCutInTwo) {
    const std::u16string text = u"a\U0001F600\U00020BB7b\U0001F600\U0001F600\U0001F600c";
    const std::uint64_t m = HalfToEven(text.size());
    int pairsCut = 0;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        TessaronCore engine = MakeEngine({.encodeType = 3}, seed);
        const ParsedScript parsed = ParseScriptResult(engine.ConvertStrings(text));
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(Utf8(parsed.Joined()), Utf8(text));
        // Type 3 draws nothing for these characters: the chunk lengths are the
        // first draws of a source with the same seed.
        RandomSource draws(seed);
        std::size_t position = 0;
        for (const std::u16string& chunk : parsed.chunks) {
            const std::size_t left = text.size() - position;
            std::size_t length = std::min<std::size_t>(1 + draws.Draw(m), left);
            if (length < left && text[position + length - 1] >= 0xD800 &&
                text[position + length - 1] < 0xDC00) {
                ++length;
                ++pairsCut;
            }
            ASSERT_EQ(chunk.size(), length) << "seed " << seed;
            position += length;
        }
    }
    EXPECT_GT(pairsCut, 100);
}

TEST(ScriptOutput, NoScriptPassKeepsQuotesAndTheState) {
    // The first pass leaves a link value open; the fallback goes on inside it
    // and closes it with its double quote.
    TessaronCore engine =
        MakeEngine({.encodeType = 5, .notConvertHTMLTag = true, .convertINQuotes = true});
    const ParsedScript parsed = ParseScriptResult(engine.ConvertStrings(u"<a href=\"x", u"y\">z"));
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.Joined(), u"<a href=\"&#120;");
    EXPECT_EQ(*parsed.noScript, u"&#121;\">&#122;");
}

TEST(ScriptOutput, NoScriptPassStartsNoLinkValueAndKnowsOnlyMailto) {
    const EngineSetup setup{.encodeType = 5, .notConvertHTMLTag = true, .convertINQuotes = true};
    TessaronCore engine = MakeEngine(setup);
    const ParsedScript parsed = ParseScriptResult(engine.ConvertStrings(u"<b>", u"<a href=\"x\">"));
    EXPECT_EQ(*parsed.noScript, u"<a href=\"x\">");

    // Percent codes in a value left open: "mailto:" stays references, "http://" does not.
    EngineSetup percent = setup;
    percent.useHexCode = 1;
    std::set<std::u16string> firstOfMailto, firstOfHttp;
    for (std::uint64_t seed = 0; seed < 100; ++seed) {
        TessaronCore open = MakeEngine(percent, seed);
        const ParsedScript p =
            ParseScriptResult(open.ConvertStrings(u"<a href=\"", u"mailto:http://"));
        firstOfMailto.insert(p.noScript->substr(0, 3));
        const std::size_t http = p.noScript->find(u"&#58;") + 5;
        firstOfHttp.insert(p.noScript->substr(http, 3));
    }
    EXPECT_EQ(firstOfMailto, (std::set<std::u16string>{u"&#1"}));
    EXPECT_EQ(firstOfHttp, (std::set<std::u16string>{u"&#1", u"%68"}));
}

}  // namespace
}  // namespace glyphveil::test
