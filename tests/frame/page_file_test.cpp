// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <QFile>
#include <QTemporaryDir>

#include "frame/page_file.h"
#include "html/charset_declaration.h"

namespace glyphveil {
namespace {

class PageFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Write(const QString& name, const QByteArray& bytes,
                  QIODevice::OpenMode mode = QIODevice::WriteOnly) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(mode));
        f.write(bytes);
        return path;
    }
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir_;
};

// Read and written back unchanged, every page gives back its own bytes, and
// its encoding is declared or guessed as a browser would have it.
TEST_F(PageFileTest, UnchangedTextWritesBackTheSameBytes) {
    const struct {
        const char* what;
        QByteArray bytes;
        TextEncoding encoding;
        const char16_t* guessed;
        const char16_t* lineEnd;
    } cases[] = {
        {"UTF-8, stray byte, LF, leading blank lines",
         "\n\n<p>caf\xE9 \xE2\x82\xAC\xE2\x82\xAC</p>\n", TextEncoding::Utf8, u"utf-8", u"\n"},
        {"declared UTF-8 with a stray byte", "<meta charset=\"utf-8\">\r<p>\xE9\xE9\xE9</p>",
         TextEncoding::Utf8, u"", u"\r"},
        {"Shift_JIS guessed", "<p>\x93\xfa\x96\x7b</p>\r\n", TextEncoding::Cp932, u"shift_jis",
         u"\r\n"},
        {"UTF-16 of odd length", QByteArray("\xFF\xFEx\0\n\0\x07", 7), TextEncoding::Utf16LE, u"",
         u"\n"},
        {"no line end", "<p>one line</p>", TextEncoding::Utf8, u"utf-8", u"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QStringLiteral("in.html"), c.bytes);
        PageFile page;
        QString reason;
        ASSERT_TRUE(ReadPage(path, page, &reason)) << reason.toStdString();
        EXPECT_EQ(page.encoding, c.encoding);
        EXPECT_EQ(page.GuessedCharset(), std::u16string_view(c.guessed));
        EXPECT_EQ(page.LineEnd(), std::u16string_view(c.lineEnd));
        const QString out = dir_.filePath(QStringLiteral("out.html"));
        ASSERT_TRUE(WritePage(out, page, page.text, &reason)) << reason.toStdString();
        EXPECT_EQ(Read(out), c.bytes);
    }
}

// Checked before an overwrite: only a change of the content counts, and a
// removed file counts as changed.
TEST_F(PageFileTest, TellsWhetherTheFileChangedSinceItWasRead) {
    const QString path = Write(QStringLiteral("page.html"), "<p>a@b.jp</p>\n");
    PageFile page;
    ASSERT_TRUE(ReadPage(path, page, nullptr));
    EXPECT_TRUE(PageUnchangedOnDisk(page));

    // Touched (a new time, the same bytes): still the page that was read.
    const struct timeval later[2] = {{1'900'000'000, 0}, {1'900'000'000, 0}};
    ASSERT_EQ(utimes(QFile::encodeName(path).constData(), later), 0);
    EXPECT_TRUE(PageUnchangedOnDisk(page));

    QString what;
    Write(QStringLiteral("page.html"), "<p>a@b.jq</p>\n");  // same length, other content
    EXPECT_FALSE(PageUnchangedOnDisk(page, &what));
    EXPECT_FALSE(what.isEmpty());
    Write(QStringLiteral("page.html"), "<p>a@b.jp</p>\n<p>added</p>\n");
    EXPECT_FALSE(PageUnchangedOnDisk(page));
    QFile::remove(path);
    EXPECT_FALSE(PageUnchangedOnDisk(page, &what));
    EXPECT_TRUE(what.contains(QStringLiteral("No such file"))) << what.toStdString();
}

// A window reads regular files only: no device, FIFO (which would block
// until a writer came) or standard input; the batch switches take streams.
TEST_F(PageFileTest, WindowsReadRegularFilesOnly) {
    const QString fifo = dir_.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& name : {QStringLiteral("/dev/zero"), fifo, QStringLiteral("-")}) {
        PageFile page;
        QString reason;
        EXPECT_FALSE(ReadPage(name, page, &reason)) << name.toStdString();
        EXPECT_EQ(reason,
                  QString::fromLatin1(name == QStringLiteral("-") ? "No such file or directory"
                                                                  : "not a regular file"))
            << name.toStdString();
        if (name != QStringLiteral("-")) {
            EXPECT_EQ(PageFileProblem(name), QStringLiteral("not a regular file"));
        }
    }
    PageFile page;
    QString reason;
    EXPECT_FALSE(ReadPage(QStringLiteral("/dev/zero"), page, &reason, PageSource::FilesAndStreams));
    EXPECT_EQ(PageFileProblem(dir_.path()), QStringLiteral("Is a directory"));
    EXPECT_TRUE(PageFileProblem(Write(QStringLiteral("ok.html"), "x")).isEmpty());
}

// One detector: a page's bytes and its decoded text declare the same charset.
TEST(PageCharset, BytesAndTextDeclareTheSame) {
    for (const char* page :
         {"<meta charset=\"Shift_JIS\">", "<!-- <meta charset=\"utf-8\"> --><p>x",
          "<META http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">",
          "<?xml version=\"1.0\" encoding='ISO-8859-1'?>", "<p>none</p>"}) {
        const std::u16string text = QString::fromLatin1(page).toStdU16String();
        EXPECT_EQ(DeclaredCharset(std::string_view(page)), DeclaredCharset(text)) << page;
        EXPECT_EQ(DeclaresCharset(text), !DeclaredCharset(text).empty()) << page;
    }
    // Past the first 1,024 units the bytes are decoded without it, but a
    // browser still switches to it: no second declaration is added.
    const std::u16string late = std::u16string(1100, u' ') + u"<meta charset=\"utf-8\">";
    EXPECT_TRUE(DeclaredCharset(late).empty());
    EXPECT_TRUE(DeclaresCharset(late));
}

}  // namespace
}  // namespace glyphveil
