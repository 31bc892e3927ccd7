// SPDX-License-Identifier: MIT
// Reveal-on-gesture output: the payload that carries an address, and the
// pieces written around it.
#include "engine/reveal_link.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/random_source.h"

namespace glyphveil {
namespace {

RevealKey KeyFor(std::uint64_t seed) {
    RandomSource random(seed);
    return DrawRevealKey(random);
}

bool IsLowerHex(std::u16string_view text) {
    for (char16_t c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

// Every kind of unit an address with its query, or a link's content, can
// hold, and lengths up to far beyond any real address.
TEST(RevealPayload, EveryTextComesBackAndIsOnlyHexDigits) {
    std::u16string long_(2000, u'a');
    long_ += u"@example.com";
    const std::u16string cases[] = {
        u"",
        u"a@b.jp",
        u"o'neil+tag@sub.example.co.jp?subject=Hi%20there&cc=x@y.org",
        u"<b>info&#64;example.jp</b> \"quoted\" \\ \r\n\t",
        u"メール@例え.jp",
        u"\U0001F600 and a lone \xD800 high surrogate",
        std::u16string(1, u'\0') + u"\uFFFF",
        long_,
    };
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        const RevealKey key = KeyFor(seed);
        for (const std::u16string& text : cases) {
            const std::u16string payload = EncodeRevealPayload(text, key);
            EXPECT_EQ(payload.size(), 4 * (text.size() + 1));
            EXPECT_TRUE(IsLowerHex(payload));
            const std::optional<std::u16string> back = DecodeRevealPayload(payload, key);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, text);
        }
    }
}

// Equal characters don't give equal digits, and another page's key doesn't
// read the payload (its marker comes out wrong); damaged digits are refused.
TEST(RevealPayload, KeyedAndPlaceDependent) {
    const RevealKey key = KeyFor(1);
    const std::u16string payload = EncodeRevealPayload(u"aaaaaaaaaaaaaaaa", key);
    for (std::size_t i = 4; i + 8 <= payload.size(); i += 4)
        EXPECT_NE(payload.substr(i, 4), payload.substr(i + 4, 4)) << i;
    int readByOthers = 0;
    for (std::uint64_t seed = 2; seed < 200; ++seed)
        if (DecodeRevealPayload(payload, KeyFor(seed))) ++readByOthers;
    EXPECT_EQ(readByOthers, 0);
    EXPECT_FALSE(DecodeRevealPayload(payload.substr(1), key));
    std::u16string damaged = payload;
    damaged[5] = u'x';
    EXPECT_FALSE(DecodeRevealPayload(damaged, key));
}

TEST(RevealPayload, KeyTextRoundTrip) {
    const RevealKey key = KeyFor(7);
    const std::u16string text = RevealKeyText(key);
    EXPECT_EQ(text.size(), 32u);
    ASSERT_TRUE(ParseRevealKey(text));
    EXPECT_EQ(ParseRevealKey(text)->units, key.units);
    EXPECT_FALSE(ParseRevealKey(text.substr(1)));
    EXPECT_FALSE(ParseRevealKey(std::u16string(32, u'g')));
}

// What the page holds before the gesture: no at sign, no address, no
// mailto: target; the caption and title escaped; the script in no need of
// eval, document.write or anything from outside.
TEST(RevealLink, HoldsNoAddressBeforeTheGesture) {
    const RevealKey key = KeyFor(3);
    const RevealLinkTexts texts{u"Send <e-mail>", u"Point \"here\"", u"(needs scripts)"};
    const std::u16string link = RevealLinkForAddress(u"info@example.jp", texts, key);
    EXPECT_EQ(link.find(u'@'), std::u16string::npos);
    EXPECT_EQ(link.find(u"example"), std::u16string::npos);
    EXPECT_EQ(link.find(u"mailto"), std::u16string::npos);
    EXPECT_NE(link.find(u">Send &lt;e-mail&gt;</a>"), std::u16string::npos);
    EXPECT_NE(link.find(u"title=\"Point &quot;here&quot;\""), std::u16string::npos);
    EXPECT_NE(link.find(u"<noscript>(needs scripts)</noscript>"), std::u16string::npos);
    EXPECT_EQ(link.rfind(u"<a href=\"#\" data-reveal-mail=\"", 0), 0u);

    const std::u16string script = RevealScript(key);
    EXPECT_NE(script.find(RevealKeyText(key)), std::u16string::npos);
    for (const std::u16string_view banned :
         {u"eval", u"document.write", u"src=", u"Function(", u"</script"})
        EXPECT_EQ(script.substr(0, script.size() - 9).find(banned), std::u16string::npos);
    EXPECT_NE(script.find(u"isTrusted"), std::u16string::npos);
}

TEST(RevealLink, ScriptOncePerPage) {
    RevealPage page(KeyFor(4), {});
    EXPECT_FALSE(page.ScriptWritten());
    EXPECT_FALSE(page.ScriptOnce().empty());
    EXPECT_TRUE(page.ScriptWritten());
    EXPECT_TRUE(page.ScriptOnce().empty());
}

// The script and a link keep a well-formed XML page well-formed: no '<' or
// '&' inside the script element, only numeric references in the link.
TEST(RevealLink, ScriptAndLinkAreWellFormedXml) {
    RevealPage page(KeyFor(5), {u"Send e-mail", u"Point at it", u"(JavaScript)"});
    const std::u16string script = page.ScriptOnce();
    const std::size_t body = script.find(u'>') + 1;
    const std::size_t end = script.rfind(u"</script>");
    ASSERT_LT(body, end);
    const std::u16string_view code = std::u16string_view(script).substr(body, end - body);
    EXPECT_EQ(code.find_first_of(u"<&"), std::u16string_view::npos);
    const std::u16string link = RevealLinkForAddress(u"a.b@example.org", page.Texts(), page.Key());
    for (std::size_t amp = link.find(u'&'); amp != std::u16string::npos;
         amp = link.find(u'&', amp + 1))
        EXPECT_EQ(link.substr(amp, 2), u"&#");
}

}  // namespace
}  // namespace glyphveil
