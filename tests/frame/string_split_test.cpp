// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/string_split.h"

namespace glyphveil {
namespace {

// SplitLine returns the text before the first CR LF and writes everything after it into rest. A
// lone CR or LF does not split, and rest is overwritten even when it comes out empty.
TEST(SplitLine, TakesTheTextBeforeTheFirstCrLf) {
    const struct {
        QString text, line, rest;
    } cases[] = {
        {"x\r\ny\r\nz", "x", "y\r\nz"}, {"x", "x", ""}, {"", "", ""}, {"\r\n", "", ""},
        {"a\rb\nc\r\n", "a\rb\nc", ""},  // only CR LF splits
        {"\r\n\r\nb", "", "\r\nb"},
    };
    for (const auto& c : cases) {
        // Seeding rest with "stale" proves that the call always writes it.
        QString rest = QStringLiteral("stale");
        EXPECT_EQ(SplitLine(c.text, rest), c.line);
        EXPECT_EQ(rest, c.rest);

        // The u16string_view overload must agree with the QString one on every row.
        const std::u16string text = c.text.toStdU16String();
        std::u16string_view restView = u"stale";
        EXPECT_EQ(SplitLine(std::u16string_view(text), restView), c.line.toStdU16String());
        EXPECT_EQ(restView, c.rest.toStdU16String());
    }
}

// Repeated splitting drains a CR-LF list. The final CR LF leaves an empty rest, which ends the
// loop without adding an empty last entry, and duplicates are kept.
TEST(SplitLine, TakesAnAddressListApart) {
    std::u16string_view list = u"a@x.jp\r\nb@y.jp\r\na@x.jp\r\n";
    std::vector<std::u16string> taken;
    while (!list.empty()) {
        std::u16string_view rest;
        taken.emplace_back(SplitLine(list, rest));
        list = rest;
    }
    EXPECT_EQ(taken, (std::vector<std::u16string>{u"a@x.jp", u"b@y.jp", u"a@x.jp"}));
}

// An argument ends at the first space, or at its closing quote when it opens with one, and then
// one more character is dropped. Worked example: "\"a b\"xy" gives the argument "\"a b\"", drops
// the 'x' and leaves "y". When nothing would remain, the whole text is the argument, trailing
// space included.
TEST(SplitArgument, TakesOneArgument) {
    const struct {
        QString text, argument, rest;
    } cases[] = {
        // The documented examples, with '/' paths.
        {"\"/My Files/a.htm\" b.htm", "\"/My Files/a.htm\"", "b.htm"},
        {"a.htm b.htm", "a.htm", "b.htm"},
        {"a.htm", "a.htm", ""},
        {"a b c", "a", "b c"},
        {"a  b", "a", " b"},  // several spaces give empty arguments
        {" b", "", "b"},
        // Nothing would remain: the whole text is the argument.
        {"a ", "a ", ""},
        {"\"a b\"", "\"a b\"", ""},
        {"\"a b\" ", "\"a b\" ", ""},
        {"\"a b\"x", "\"a b\"x", ""},
        {"\"", "\"", ""},
        // The character after the closing quote is dropped, whatever it is.
        {"\"a b\"xy", "\"a b\"", "y"},
        // No closing quote: empty argument, the rest without its opening quote.
        {"\"a b", "", "a b"},
    };
    // The text labels each failure because rest is compared separately.
    for (const auto& c : cases) {
        QString rest = QStringLiteral("stale");
        EXPECT_EQ(SplitArgument(c.text, rest), c.argument) << c.text.toStdString();
        EXPECT_EQ(rest, c.rest) << c.text.toStdString();
    }
}

// Unlike a non-empty text, an empty text does not touch rest at all.
TEST(SplitArgument, AnEmptyTextLeavesRestAlone) {
    QString rest = QStringLiteral("kept");
    EXPECT_EQ(SplitArgument(QString(), rest), QString());
    EXPECT_EQ(rest, QStringLiteral("kept"));
}

// At most one quote is removed from each end. A lone quote counts as both ends and gives "", and
// "\"\"\"" keeps only its middle quote.
TEST(StripQuotes, RemovesOneQuoteAtEachEnd) {
    const struct {
        QString in, out;
    } cases[] = {
        {"\"a b\"", "a b"}, {"\"a", "a"}, {"a\"", "a"},
        {"\"", ""},         {"\"\"", ""}, {"\"\"\"", "\""},
        {"a", "a"},         {"", ""},     {"\"\"a\"\"", "\"a\""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripQuotes(c.in), c.out) << c.in.toStdString();
}

}  // namespace
}  // namespace glyphveil
