// SPDX-License-Identifier: MIT
// Random options and random texts: the engine never fails, its script blocks
// are always well formed, and decoding what a browser would decode gives
// back the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/random_source.h"
#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

// Pieces of text that exercise every rule. No ';' and no '%', so that a raw
// '&' or '%' left by the mixed type can never be read as part of a reference.
const std::u16string_view kPieces[] = {
    u"a",         u"Z",       u"7",        u"@",          u"#",          u".",      u"&",
    u"<",         u">",       u"\"",       u"'",          u"=",          u"/",      u" ",
    u"\r\n",      u"\r",      u"\n",       u"\t",         u"\\",         u"href=",  u"HREF=",
    u"mailto:",   u"http://", u"https://", u"ftp://",     u"<a href=\"", u"\">",    u"</a>",
    u"</script>", u"\u00e9",  u"\u00a0",   u"\u0080",     u"\u009f",     u"\u3042", u"\u8a9e",
    u"\uff71",    u"\u2028",  u"\u2029",   u"\U0001F600", u"\xD800",     u"\xDC00", u"?",
};

std::u16string RandomText(RandomSource& random) {
    std::u16string text;
    const std::uint32_t pieces = random.Draw(40);
    for (std::uint32_t i = 0; i < pieces; ++i) {
        if (random.Draw(50) == 0) {
            text += u'\0';
        } else {
            text += kPieces[random.Draw(std::size(kPieces))];
        }
    }
    return text;
}

EngineSetup RandomSetup(RandomSource& random) {
    EngineSetup setup;
    setup.encodeType = static_cast<int>(random.Draw(9)) - 1;  // -1 .. 7
    setup.useHexCode = static_cast<int>(random.Draw(6)) - 1;  // -1 .. 4
    setup.notConvertHTMLTag = random.Draw(2) == 1;
    setup.convertINQuotes = random.Draw(2) == 1;
    setup.onlyConvertHTMLTagElements = random.Draw(4) == 0;
    setup.convertTwoByte = random.Draw(2) == 1;
    setup.insertBRTag = random.Draw(2) == 1;
    return setup;
}

// What a script type writes for a text: with InsertBRTag, "<br />" in place
// of each CR LF.
std::u16string ScriptView(std::u16string text, bool insertBRTag) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (insertBRTag && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += u"<br />";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A lone CR is a line break: the engine writes it as CR LF.
std::u16string LoneCrAsPair(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) out += u'\n';
    }
    return out;
}

// CR LF and a lone CR read as LF: what a script line writes for a line break,
// and how HTML reads a raw one.
std::u16string OneLineFeedPerBreak(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        out += text[i] == u'\r' ? u'\n' : text[i];
    }
    return out;
}

// What script lines write, references decoded: the lines hold no raw CR, so a
// CR here was coded ("&#13;", the page's own reference); it stands for one line break.
std::u16string DecodedLines(const ParsedScript& parsed) {
    std::u16string decoded = DecodeReferences(parsed.Joined(), false);
    std::replace(decoded.begin(), decoded.end(), u'\r', u'\n');
    return decoded;
}

// A line may end with a high surrogate only when no low one starts the next.
bool CutsASurrogatePair(const std::vector<std::u16string>& chunks) {
    for (std::size_t i = 1; i < chunks.size(); ++i) {
        if (chunks[i - 1].empty() || chunks[i].empty()) continue;
        const char16_t last = chunks[i - 1].back(), first = chunks[i].front();
        if (last >= 0xD800 && last < 0xDC00 && first >= 0xDC00 && first < 0xE000) return true;
    }
    return false;
}

// Each "<br />" of InsertBRTag as the line break it stands for (the pieces
// hold no "<br />" of their own).
std::u16string BreaksAsLineBreaks(std::u16string text, std::u16string_view lineBreak) {
    constexpr std::u16string_view kBr = u"<br />";
    for (std::size_t at = text.find(kBr); at != text.npos;
         at = text.find(kBr, at + lineBreak.size()))
        text.replace(at, kBr.size(), lineBreak);
    return text;
}

bool HasC1OrNulReference(std::u16string_view s) {
    for (unsigned code : {0u, 0x80u, 0x85u, 0x9Fu}) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "&#%02u;", code);
        std::u16string decimal(buffer, buffer + std::strlen(buffer));
        std::snprintf(buffer, sizeof buffer, "&#x%02X;", code);
        std::u16string hex(buffer, buffer + std::strlen(buffer));
        if (s.find(decimal) != s.npos || s.find(hex) != s.npos) return true;
    }
    return false;
}

TEST(OptionFuzz, RandomOptionsAndTextsRoundTrip) {
    RandomSource random(20240613);
    int checkedPlain = 0, checkedScript = 0;
    for (int run = 0; run < 4000; ++run) {
        const EngineSetup setup = RandomSetup(random);
        TessaronCore engine = MakeEngine(setup, run);
        // Two calls on one engine: the state left by the first must not matter
        // to safety, only to which characters are coded.
        for (int call = 0; call < 2; ++call) {
            const std::u16string text = RandomText(random);
            const std::u16string fallback = random.Draw(3) == 0 ? RandomText(random) : u"";
            const std::u16string result = engine.ConvertStrings(text, fallback);
            const std::string where = "run " + std::to_string(run) + " type " +
                                      std::to_string(setup.encodeType) + ": " + Utf8(text);
            ASSERT_FALSE(HasC1OrNulReference(result)) << where;
            const bool tagsTracked = setup.onlyConvertHTMLTagElements;

            if (setup.encodeType > 2) {
                const ParsedScript parsed = ParseScriptResult(result);
                ASSERT_EQ(parsed.error, "") << where << "\n" << Utf8(result);
                ASSERT_EQ(parsed.chunks.empty(), text.empty()) << where;
                ASSERT_EQ(parsed.noScript.has_value(), !fallback.empty()) << where;
                ASSERT_EQ(parsed.Joined().find(u'\r'), std::u16string::npos) << where;
                ASSERT_FALSE(CutsASurrogatePair(parsed.chunks)) << where;
                if (!setup.notConvertHTMLTag && !(tagsTracked && setup.insertBRTag)) {
                    // The "<br />" of InsertBRTag is already in the expected view.
                    EXPECT_EQ(Utf8(DecodedLines(parsed)),
                              Utf8(OneLineFeedPerBreak(
                                  ScriptView(LoneCrAsPair(text), setup.insertBRTag))))
                        << where;
                    if (parsed.noScript) {
                        EXPECT_EQ(Utf8(DecodeReferences(*parsed.noScript, false)),
                                  Utf8(ScriptView(LoneCrAsPair(fallback), setup.insertBRTag)))
                            << where;
                    }
                    ++checkedScript;
                } else if (!setup.notConvertHTMLTag) {
                    // Tags are tracked, and a line break inside a tag stays a
                    // line break: compare with each "<br />" read as the break.
                    EXPECT_EQ(Utf8(BreaksAsLineBreaks(DecodedLines(parsed), u"\n")),
                              Utf8(OneLineFeedPerBreak(ScriptView(LoneCrAsPair(text), false))))
                        << where;
                    if (parsed.noScript) {
                        EXPECT_EQ(Utf8(BreaksAsLineBreaks(DecodeReferences(*parsed.noScript, false),
                                                          u"\r\n")),
                                  Utf8(ScriptView(LoneCrAsPair(fallback), false)))
                            << where;
                    }
                    ++checkedScript;
                }
            } else if (!setup.notConvertHTMLTag) {
                EXPECT_EQ(Utf8(DecodeReferences(result, setup.insertBRTag)),
                          Utf8(LoneCrAsPair(text)))
                    << where;
                ++checkedPlain;
            }
        }
    }
    EXPECT_GT(checkedPlain, 1000);
    EXPECT_GT(checkedScript, 1000);
}

}  // namespace
}  // namespace glyphveil::test
