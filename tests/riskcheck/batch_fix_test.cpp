// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/ini_control.h"
#include "riskcheck/fix/batch_fix.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/detect/search_ma.h"
#include "tests/riskcheck/page_reading.h"

namespace glyphveil {
namespace {

using test::DecodeReferences;
using test::ScriptOutput;

class FixHTMLFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        savedIni_ = Settings().INIFilename;
        Settings().INIFilename =
            Path("settings.ini");  // no file yet: every reader gets its default
        savedCurrent_ = QDir::currentPath();
    }
    void TearDown() override {
        Settings().INIFilename = savedIni_;
        QDir::setCurrent(savedCurrent_);
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::u16string ReadText(const QString& name) const {
        return QString::fromUtf8(Read(name)).toStdU16String();
    }
    // Without options: what /E uses without a settings file.
    BatchResult Fix(const QString& source, const QString& destination, std::uint64_t seed = 1,
                    BatchFixOptions options = {}) const {
        return FixHTMLFile(source, destination, options, std::make_shared<RandomSource>(seed));
    }

    QTemporaryDir dir_;
    QString savedIni_, savedCurrent_;
};

const QByteArray kPage =
    "<html><body>\r\n<a href=\"mailto:me@example.org\">me@example.org</a>\r\n"
    "<input value=\"me@example.org\"> again me@example.org\r\n</body></html>";

// Script output types write their blocks with the page's own line end, so an
// LF page gets no CR and a lone-CR page no LF (whole links and plain text alike).
TEST_F(FixHTMLFileTest, ScriptBlocksEndTheirLinesAsThePageDoes) {
    const struct {
        const char* lineEnd;
        const char* foreign;
    } cases[] = {{"\n", "\r"}, {"\r", "\n"}, {"\r\n", nullptr}};
    for (const auto& c : cases) {
        const QByteArray end(c.lineEnd);
        Write("in.html",
              "<p>" + end +
                  "<a href=\"mailto:me@example.org\">me@example.org</a> or you@example.jp" + end);
        BatchFixOptions options;
        options.encodeType = 5;
        ASSERT_TRUE(Fix(Path("in.html"), "out.html", 1, options).ok);
        const QByteArray out = Read("out.html");
        EXPECT_TRUE(out.contains("<script")) << out.toStdString();
        EXPECT_TRUE(out.startsWith("<p>" + end)) << out.toStdString();
        if (c.foreign) {
            EXPECT_FALSE(out.contains(c.foreign)) << out.toStdString();
        } else {
            EXPECT_EQ(out.count("\r"), out.count("\r\n")) << out.toStdString();
        }
    }
}

TEST_F(FixHTMLFileTest, RewritesTheSameFileInPlace) {
    Write("page.htm", kPage);
    const BatchResult result = Fix(Path("page.htm"), Path("page.htm"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const std::u16string fixed = ReadText("page.htm");
    EXPECT_EQ(fixed.find(u'@'), std::u16string::npos);
    // Defaults without a settings file: decimal references, text type 2 (no script).
    EXPECT_EQ(fixed.find(u"script"), std::u16string::npos);
    EXPECT_EQ(fixed.find(u"%40"), std::u16string::npos);
    EXPECT_EQ(fixed.find(u"&#x"), std::u16string::npos);
    EXPECT_EQ(DecodeReferences(fixed),
              QString::fromUtf8(kPage).toStdU16String());  // no line end added
}

TEST_F(FixHTMLFileTest, LeavesTheSameFileWithoutAddressesUntouched) {
    const QByteArray bytes =
        "\r\n\r\n<p>no address, only &#64; and a @ sign</p>";  // the reader would drop the blank
                                                               // lines
    Write("plain.htm", bytes);
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(Path("plain.htm"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    for (const int type : {2, 6}) {
        ASSERT_TRUE(Fix(Path("plain.htm"), Path("plain.htm"), 1, {type}).ok);
        EXPECT_EQ(Read("plain.htm"), bytes);
        EXPECT_EQ(QFileInfo(Path("plain.htm")).lastModified().toSecsSinceEpoch(),
                  old.toSecsSinceEpoch());
    }
}

// XHTML markup in an HTML file is read as HTML by browsers and servers alike,
// but may still be sent as XML: reveal links, well-formed XML themselves,
// stand on it; document.write output and a page named as XHTML are refused.
TEST_F(FixHTMLFileTest, RevealLinksStandOnXhtmlMarkupInAnHtmlFile) {
    const QByteArray page =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>"
        "<p><a href=\"mailto:a@example.org\">a@example.org</a></p></body></html>";
    const struct {
        const char* name;
        int type;
        bool revealed;  // else refused
    } cases[] = {{"page.html", 6, true}, {"page.html", 5, false}, {"page.xhtml", 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        Write(c.name, page);
        const BatchResult result = Fix(Path(c.name), Path("out.html"), 1, {c.type});
        EXPECT_EQ(result.ok, c.revealed) << result.error.toStdString();
        if (c.revealed)
            EXPECT_NE(ReadText("out.html").find(u"data-reveal-mail="), std::u16string::npos);
        else
            EXPECT_TRUE(result.error.contains(QStringLiteral("XHTML")))
                << result.error.toStdString();
        QFile::remove(Path("out.html"));
    }
}

// Reveal on gesture also takes mail links coded already, which the scan does
// not list, and says how many addresses stay readable where no break may stand.
TEST_F(FixHTMLFileTest, RevealTakesCodedLinksAndTellsWhatStaysReadable) {
    Write("coded.htm", "<p><a href=\"ma&#105;lto:a%40example.org\">a</a></p>");
    const BatchResult coded = Fix(Path("coded.htm"), Path("coded-out.htm"), 1, {6});
    ASSERT_TRUE(coded.ok);
    EXPECT_TRUE(coded.changed);
    EXPECT_TRUE(coded.notice.isEmpty()) << coded.notice.toStdString();
    const std::u16string out = ReadText("coded-out.htm");
    EXPECT_NE(out.find(u"data-reveal-mail="), std::u16string::npos);
    EXPECT_EQ(out.find(u"example.org"), std::u16string::npos);

    Write("form.htm", "<p>Mail b@example.org</p><input value=\"b@example.org\">");
    const BatchResult form = Fix(Path("form.htm"), Path("form-out.htm"), 1, {6});
    ASSERT_TRUE(form.ok);
    EXPECT_TRUE(form.notice.contains(QStringLiteral(": 1 address(es) stay readable")))
        << form.notice.toStdString();
}

TEST_F(FixHTMLFileTest, CopiesAPageWithoutAddressesByteForByte) {
    const QByteArray bytes = "\r\n<p>caf\xe9 \xff no address</p>\n";  // not UTF-8, odd line ends
    Write("plain.htm", bytes);
    Write("old.htm", "previous content");
    ASSERT_TRUE(Fix(Path("plain.htm"), Path("old.htm")).ok);
    EXPECT_EQ(Read("old.htm"), bytes);
    Write("empty.htm", "");
    ASSERT_TRUE(Fix(Path("empty.htm"), Path("copy.htm")).ok);
    EXPECT_TRUE(QFileInfo::exists(Path("copy.htm")));
    EXPECT_EQ(Read("copy.htm"), QByteArray());
}

TEST_F(FixHTMLFileTest, ResolvesSourceAgainstCurrentFolderAndDestinationAgainstSourceFolder) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath("site/sub"));
    Write("site/sub/page.htm", kPage);
    QDir::setCurrent(Path("site"));
    ASSERT_TRUE(Fix("sub/page.htm", "../out.htm").ok);
    EXPECT_TRUE(QFileInfo::exists(Path("site/out.htm")));
    EXPECT_EQ(ReadText("site/out.htm").find(u'@'), std::u16string::npos);
    EXPECT_EQ(Read("site/sub/page.htm"), kPage);  // the source stays as it was
}

TEST_F(FixHTMLFileTest, ReportsWhatCouldNotBeReadOrWritten) {
    // No destination name: a message, not a file named after the folder.
    Write("page.htm", kPage);
    BatchResult result = Fix(Path("page.htm"), "");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "no destination file given");

    result = Fix(Path("missing.htm"), Path("out.htm"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith("cannot read " + Path("missing.htm") + ": "))
        << result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("out.htm")));

    // A destination that can't be written (a folder) stays as it was.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("taken.htm"));
    Write("taken.htm/keep.txt", "keep");
    for (const QString& source : {QStringLiteral("page.htm"), QStringLiteral("nothing.htm")}) {
        Write("nothing.htm", "no address");
        result = Fix(Path(source), Path("taken.htm"));
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.startsWith("cannot write " + Path("taken.htm") + ": "))
            << result.error.toStdString();
        EXPECT_EQ(Read("taken.htm/keep.txt"), "keep");
    }
    result = Fix(Path("page.htm"), Path("no/such/folder/out.htm"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith("cannot write ")) << result.error.toStdString();
}

TEST_F(FixHTMLFileTest, ScriptTextTypeKeepsReferencesForLinksAndAttributes) {
    Write("page.htm", kPage);
    ASSERT_TRUE(Fix(Path("page.htm"), Path("out.htm"), 1, BatchFixOptions{3, 2, false}).ok);
    const std::u16string fixed = ReadText("out.htm");
    EXPECT_EQ(fixed.find(u'@'), std::u16string::npos);
    const std::size_t link = fixed.find(u"<a href=\"");
    const std::size_t linkEnd = fixed.find(u"\">", link);
    const std::u16string linkValue = fixed.substr(link + 9, linkEnd - link - 9);
    EXPECT_EQ(DecodeReferences(linkValue), u"mailto:me@example.org");
    EXPECT_NE(linkValue.find(u"&#x40;"), std::u16string::npos);  // the hexadecimal setting
    const std::size_t input = fixed.find(u"<input value=\"");
    const std::u16string inputTag = fixed.substr(input, fixed.find(u'>', input) - input);
    EXPECT_EQ(inputTag.find(u"script"), std::u16string::npos);
    // Both text occurrences became script blocks that write the address.
    const std::size_t first = fixed.find(u"<script type=\"text/javascript\">");
    ASSERT_NE(first, std::u16string::npos);
    const std::size_t second = fixed.find(u"<script type=\"text/javascript\">", first + 1);
    ASSERT_NE(second, std::u16string::npos);
    EXPECT_EQ(DecodeReferences(ScriptOutput(fixed.substr(first, second - first))),
              u"me@example.org");
    EXPECT_EQ(DecodeReferences(ScriptOutput(fixed.substr(second))), u"me@example.org");
}

// By default a script type writes the mail link whole: the address stands
// in no reading of the page, neither in references nor in percent codes.
TEST_F(FixHTMLFileTest, ScriptTextTypeWritesMailLinksWhole) {
    Write("page.htm", kPage);
    ASSERT_TRUE(Fix(Path("page.htm"), Path("out.htm"), 1, BatchFixOptions{4, 1}).ok);
    const std::u16string fixed = ReadText("out.htm");
    EXPECT_EQ(fixed.find(u"<a href=\""), std::u16string::npos) << test::Narrow(fixed);
    EXPECT_EQ(DecodeReferences(ScriptOutput(fixed.substr(0, fixed.find(u"<input"))), true),
              u"<a href=\"mailto:me@example.org\">me@example.org</a>");
    const std::u16string input =
        fixed.substr(fixed.find(u"<input"), fixed.find(u" again") - fixed.find(u"<input"));
    const std::u16string outsideInput =
        fixed.substr(0, fixed.find(u"<input")) + fixed.substr(fixed.find(u" again"));
    for (bool percent : {false, true})
        EXPECT_EQ(DecodeReferences(outsideInput, percent).find(u"me@example.org"),
                  std::u16string::npos);
    EXPECT_EQ(DecodeReferences(input),
              u"<input value=\"me@example.org\">");  // other attributes keep references
}

// The page is written to the file piece by piece as it is produced; the
// bytes must be those of the whole fixed text.
TEST_F(FixHTMLFileTest, LargePageGetsTheWholeFixedText) {
    std::u16string text = u"<meta charset=\"utf-8\">";  // declared: the fix adds no declaration
    for (int i = 0; i < 3000; ++i) {
        const std::u16string address = u"user" + std::u16string(1, u'a' + i % 26) + u"@example.jp";
        text += u"<p>\u65E5\u672C <a href=\"mailto:" + address + u"\">" + address + u"</a> or " +
                address + u".</p>\r\n<input value=\"" + address + u"\"><script>m='" + address +
                u"';</script>\r\n";
    }
    text += u"</body>\n";  // a last line end of its own kind stays as it is
    Write("big.htm", QString::fromStdU16String(text).toUtf8());
    ASSERT_TRUE(Fix(Path("big.htm"), Path("out.htm"), 5).ok);

    std::vector<FixItem> items;
    for (std::u16string_view address : FindMailAddresses(text))
        items.push_back({std::u16string(address), true});
    FixOptions options;  // what /E uses without a settings file
    options.method = FixMethod::JavaScript;
    options.useHexCode = 0;
    options.plainEncodeType = 2;
    options.random = std::make_shared<RandomSource>(5);
    EXPECT_TRUE(ReadText("out.htm") == FixText(text, items, options));
}

TEST_F(FixHTMLFileTest, ShiftJisPageStaysShiftJis) {
    // "日本語" in code page 932, then an address; not valid UTF-8.
    const QByteArray page = "<p>\x93\xfa\x96\x7b\x8c\xea a@b.jp</p>";
    Write("sjis.htm", page);
    ASSERT_TRUE(Fix(Path("sjis.htm"), Path("out.htm")).ok);
    const QByteArray fixed = Read("out.htm");
    // The browser guessed the page's charset; the rewritten page declares it.
    EXPECT_TRUE(fixed.startsWith("<meta charset=\"shift_jis\"><p>\x93\xfa\x96\x7b\x8c\xea "))
        << fixed.toStdString();
    EXPECT_FALSE(fixed.contains('@'));
    EXPECT_TRUE(fixed.endsWith("</p>"));
}

TEST_F(FixHTMLFileTest, Utf16PageStaysUtf16) {
    const QString text = QStringLiteral("\uFEFF<p>\u65E5 a@b.jp</p>");
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    Write("u16.htm", bytes);
    ASSERT_TRUE(Fix(Path("u16.htm"), Path("out.htm")).ok);
    const QByteArray fixed = Read("out.htm");
    ASSERT_TRUE(fixed.startsWith("\xff\xfe<\0p\0>\0"_qba)) << fixed.toHex().toStdString();
    const QString decoded =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(fixed.constData()), fixed.size() / 2);
    EXPECT_TRUE(decoded.contains(QStringLiteral("\u65E5 ")));
    EXPECT_FALSE(decoded.contains('@'));
}

}  // namespace
}  // namespace glyphveil
