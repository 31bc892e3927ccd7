// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>

#include "riskcheck/search_ma.h"

namespace glyphveil {
namespace {

std::u16string Search(std::u16string_view text) {
    std::u16string list;
    cSearchMA().SearchMailAddress(text, list);
    return list;
}

struct DetectorCase {
    std::u16string text;
    std::u16string list;
};

TEST(SearchMailAddress, FindsAddressesByCharacterClassesOnly) {
    const DetectorCase cases[] = {
        {u"", u""},
        {u"no at sign here", u""},
        {u"@", u""},
        {u"a@", u""},
        {u"@b", u""},
        {u"a @b", u""},
        {u"ab@cd", u"ab@cd\r\n"},
        {u"ab@cd, AB@cd ab@cd", u"ab@cd\r\nAB@cd\r\nab@cd\r\n"},
        {u"Write to ab@cd.", u"ab@cd.\r\n"},  // a sentence's full stop belongs to it
        {u"ab@cd-ef@gh", u"ab@cd-ef\r\n"},    // a domain never serves as the next local part
        {u"a@@b", u""},
        {u"mailto:ab@cd", u"ab@cd\r\n"},
        {u"x+ab@cd", u"ab@cd\r\n"},
        {u"<a href=\"mailto:x.y_z-1@ex-ample.co.jp\">", u"x.y_z-1@ex-ample.co.jp\r\n"},
        {u"\uFF41\uFF42@cd", u""},              // full-width letters
        {u"ab\uFF20cd", u""},                   // full-width at sign
        {u"ab&#64;cd", u""},                    // at sign as a character reference
        {u"\u65E5\u672C\u8A9Eab@cd", u"ab@cd\r\n"},  // Japanese right before the local part
        {u"\uFF71ab@cd\uFF71", u"ab@cd\r\n"},   // half-width katakana ends an address
        {u"\u00E9ab@cd\u00E9", u"ab@cd\r\n"},   // so does a character outside code page 932
        {u"a@b c@d e@f g@h", u"a@b\r\nc@d\r\ne@f\r\ng@h\r\n"},  // at signs in every word lane
        {u"@@@@@@@@a@b", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Search(c.text), c.list) << std::string(c.text.begin(), c.text.end());
        // The same addresses as views into the text itself.
        std::u16string joined;
        for (std::u16string_view address : FindMailAddresses(c.text)) {
            EXPECT_TRUE(address.data() >= c.text.data() && address.data() + address.size() <= c.text.data() + c.text.size());
            joined.append(address).append(u"\r\n");
        }
        EXPECT_EQ(joined, c.list) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(SearchMailAddress, AppendsToTheCallersList) {
    std::u16string list = u"first\r\n";
    cSearchMA().SearchMailAddress(u"x ab@cd", list);
    EXPECT_EQ(list, u"first\r\nab@cd\r\n");
    cSearchMA().SearchMailAddress(u"", list);
    EXPECT_EQ(list, u"first\r\nab@cd\r\n");
}

TEST(SearchMailAddress, QStringFormGivesTheSameList) {
    QString list = QStringLiteral("x\r\n");
    cSearchMA().SearchMailAddress(QStringLiteral("see ab@cd and \u3042ef@gh."), list);
    EXPECT_EQ(list, QStringLiteral("x\r\nab@cd\r\nef@gh.\r\n"));
}

// The word-at-a-time scan must find an at sign at every alignment and never
// read past the end.
TEST(SearchMailAddress, FindsAtSignsAtEveryOffset) {
    for (std::size_t pad = 0; pad < 9; ++pad) {
        for (std::size_t tail = 0; tail < 6; ++tail) {
            std::u16string text(pad, u' ');
            text += u"a@b";
            text.append(tail, u'!');
            EXPECT_EQ(Search(text), u"a@b\r\n") << pad << " " << tail;
        }
    }
}

}  // namespace
}  // namespace glyphveil
