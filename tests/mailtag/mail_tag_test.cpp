// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "mailtag/mail_tag.h"

namespace glyphveil {
namespace {

// One row of the table: the three inputs, the exact expected markup, and a label for failure
// messages.
struct TagCase {
    const char* what;
    const char16_t* address;
    const char16_t* linkText;
    const char16_t* style;
    const char16_t* expected;
};

// An empty style leaves out the class attribute, but a style of blanks keeps it; quotes, angle
// brackets and spaces pass through without trimming or escaping.
const TagCase kTags[] = {
    {"simple tag: the address is the link text", u"me@example.jp", u"me@example.jp", u"",
     u"<a href=\"mailto:me@example.jp\">me@example.jp</a>"},
    {"style and link text", u"me@example.jp", u"Write to me", u"mail",
     u"<a href=\"mailto:me@example.jp\" class=\"mail\">Write to me</a>"},
    {"a style of blanks is not empty", u"a@b", u"a@b", u"  ",
     u"<a href=\"mailto:a@b\" class=\"  \">a@b</a>"},
    {"nothing typed is trimmed or escaped", u" a\"<b> ", u"<i>&</i>", u"x\"y",
     u"<a href=\"mailto: a\"<b> \" class=\"x\"y\"><i>&</i></a>"},
    {"Japanese link text", u"a@b", u"お問い合わせ", u"",
     u"<a href=\"mailto:a@b\">お問い合わせ</a>"},
};

TEST(MailTagTest, TagIsBuiltFromItsPiecesExactlyAsTyped) {
    for (const TagCase& c : kTags) {
        // The result is compared as a whole string, so attribute order and quoting matter too.
        EXPECT_EQ(MakeMailTag(QString::fromUtf16(c.address), QString::fromUtf16(c.linkText),
                              QString::fromUtf16(c.style)),
                  QString::fromUtf16(c.expected))
            << c.what;
    }
}

}  // namespace
}  // namespace glyphveil
