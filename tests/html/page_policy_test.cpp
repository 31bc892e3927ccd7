// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>

#include "frame/text_file.h"
#include "html/charset_declaration.h"
#include "html/page_policy.h"
#include "html/script_literals.h"

namespace glyphveil {
namespace {

std::string Shown(std::u16string_view text) {
    return QString::fromUtf16(text.data(), text.size()).toStdString();
}

// An XML declaration at the start is the page's charset declaration, for
// reading its bytes and for deciding whether one must be added.
TEST(PagePolicy, XmlDeclarationDeclaresTheCharset) {
    const struct {
        const char* page;
        const char* charset;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<html>", "iso-8859-1"},
        {"<?xml version='1.0' encoding = 'Shift_JIS' ?><html>", "shift_jis"},
        {"<?xml version=\"1.0\"?><html><meta charset=\"utf-8\">",
         "utf-8"},  // no encoding: the meta's
        {"<?xml version=\"1.0\"?><html>", ""},
        {" <?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", ""},  // not at the very start
        {"<?xmlfoo encoding=\"iso-8859-1\"?>", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeclaredCharset(c.page), c.charset) << c.page;
        const std::u16string page = QString::fromLatin1(c.page).toStdU16String();
        const bool fromXml = std::string_view(c.page).starts_with("<?xml ") &&
                             std::string_view(c.page).find("encoding") != std::string_view::npos;
        EXPECT_EQ(!XmlDeclaredEncoding(page).empty(), fromXml) << c.page;
        if (fromXml) {
            EXPECT_TRUE(DeclaresCharset(page)) << c.page;
        }
    }
}

TEST(PagePolicy, XhtmlPagesAndNames) {
    EXPECT_TRUE(
        IsXhtmlPage(u"<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    EXPECT_TRUE(IsXhtmlPage(
        u"\uFEFF<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    EXPECT_FALSE(IsXhtmlPage(u"<html xmlns=\"http://www.w3.org/1999/xhtml\">"));  // read as HTML
    EXPECT_FALSE(IsXhtmlPage(u"<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\">"));
    for (const char16_t* name : {u"a.xhtml", u"dir/B.XHT", u"x.html.xhtml"})
        EXPECT_TRUE(IsXhtmlFileName(name));
    for (const char16_t* name : {u"a.html", u"xhtml", u"a.xhtml.bak"})
        EXPECT_FALSE(IsXhtmlFileName(name));
}

TEST(PagePolicy, StyleRulesThatSelectByHref) {
    EXPECT_TRUE(SelectsByHref(u"<style>a[href=\"mailto:a@b.jp\"]{color:red}</style>"));
    EXPECT_TRUE(SelectsByHref(u"<STYLE>a[ HREF^=mailto]{}</STYLE>"));
    EXPECT_FALSE(
        SelectsByHref(u"<style>a[title]{}</style><p>[href=x]</p>"));  // text is no style sheet
    EXPECT_FALSE(SelectsByHref(u"<a href=\"mailto:a@b.jp\">x</a>"));
}

TEST(PagePolicy, LinkValuesReadAsTheBrowserReadsThem) {
    const struct {
        const char16_t* value;
        const char16_t* read;
    } cases[] = {
        {u"&#109;ailto:a@b.jp", u"mailto:a@b.jp"},
        {u"mailto&#58;a&#x40;b.jp", u"mailto:a@b.jp"},
        {u"mailto&colon;a&commat;b&period;jp", u"mailto:a@b.jp"},
        {u"?a=1&amp;b=2&copy=3", u"?a=1&b=2&copy=3"},  // "&copy=" is no reference in a value
        {u"&unknown; & &#;", u"&unknown; & &#;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(DecodeLinkReferences(c.value)), Shown(c.read)) << Shown(c.value);
}

// The raw text of tagged template literals, as (begin, end) in the code.
TEST(ScriptLiterals, RawTextOfTaggedTemplates) {
    const struct {
        const char16_t* code;
        std::vector<std::u16string> raw;
    } cases[] = {
        {u"x = String.raw`a@b`;", {u"a@b"}},
        {u"x = `a@b`; y = f(`c`);", {}},                    // untagged
        {u"x = html`<p>${`in`}</p>`;", {u"<p>", u"</p>"}},  // the nested one is untagged
        {u"x = f()`a` + a[0]`b` + `c`", {u"a", u"b"}},
        {u"return `a`; typeof `b`", {}},  // after a keyword an expression starts
        {u"s = '`no`'; t = \"`no`\"; // `no`\n/* `no` */ r = /`no`/g; d = 4 / 2 / `x`", {}},
        {u"x = t`a\\`b${1}c`", {u"a\\`b", u"c"}},
        {u"x = t`open", {u"open"}},  // where it ends can't be told
    };
    for (const auto& c : cases) {
        const std::u16string_view code = c.code;
        std::vector<std::u16string> raw;
        for (const auto& [begin, end] : RawScriptText(code))
            raw.emplace_back(code.substr(begin, end - begin));
        EXPECT_EQ(raw, c.raw) << Shown(code);
    }
}

}  // namespace
}  // namespace glyphveil
