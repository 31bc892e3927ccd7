// SPDX-License-Identifier: MIT
// Text files opened into a text box: decoded as a browser decodes them, any
// line end counts, only regular files.
#include <gtest/gtest.h>

#include <QDir>

#include "frame/box_text_file.h"
#include "tests/support/temp_folder.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace glyphveil::test {
namespace {

class BoxTextFileTest : public TempFolderTest {};

TEST_F(BoxTextFileTest, EveryKindOfLineEndEndsALine) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"LF: leading empty lines and the last break go", "\n\nx\n\ny\n", "x\r\n\r\ny"},
        {"CR LF as before", "\r\n\r\nx\r\n\r\ny\r\n", "x\r\n\r\ny"},
        {"lone CR as before", "\r\rx\r\ry\r", "x\r\n\r\ny"},
        {"mixed ends", "\na\r\nb\rc\n", "a\r\nb\r\nc"},
        {"UTF-8 mark then LF lines", "\xEF\xBB\xBF\nabc\n", "abc"},
        {"an empty line kept at the end", "a\n\n", "a\r\n"},
        {"code page 932 stays whole", "\x82\xA0\n\x83\x5C\n", QStringLiteral("あ\r\nソ")},
        // Decoded as a browser decodes the page: its declaration first, and
        // a stray byte in a UTF-8 page doesn't turn the page into mojibake.
        {"UTF-8 page with one stray byte", "<p>\xE3\x81\x82\xE3\x81\x84 \xA9 x@example.jp</p>",
         QStringLiteral("<p>あい \uFFFD x@example.jp</p>")},
        {"declared Shift_JIS", "<meta charset=\"shift_jis\"><p>\x82\xA0</p>",
         QStringLiteral("<meta charset=\"shift_jis\"><p>あ</p>")},
        {"declared UTF-8, cut mid-character", "<meta charset=\"utf-8\">\xE3\x81\x82\xE3\x81",
         QStringLiteral("<meta charset=\"utf-8\">あ\uFFFD\uFFFD")},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        const QString path = Write(QStringLiteral("in.txt"), c.bytes);
        QString text = QStringLiteral("<unset>");
        QString error;
        EXPECT_TRUE(ReadTextFileForBox(path, text, &error))
            << c.what << ": " << error.toStdString();
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

TEST_F(BoxTextFileTest, Utf16FilesLoseTheirMarkAndEndLinesLikeAnyOther) {
    // Big-endian too: a 0x0A byte inside a unit is no line end.
    for (const QByteArray& bytes : {QByteArray("\xFF\xFE\x61\x00\x0A\x00\x0A\x01", 8),
                                    QByteArray("\xFE\xFF\x00\x61\x00\x0A\x01\x0A", 8)}) {
        const QString path = Write(QStringLiteral("u16.txt"), bytes);
        QString text;
        ASSERT_TRUE(ReadTextFileForBox(path, text, nullptr));
        EXPECT_EQ(text, QStringLiteral("a\r\n\u010A"));
    }
}

TEST_F(BoxTextFileTest, OnlyRegularFilesAreRead) {
    struct Case {
        QString path;
        QString kind;
    };
    std::vector<Case> cases = {{Folder(), QStringLiteral("a folder")},
                               {Path(QStringLiteral("missing.txt")), QString()}};
#ifdef Q_OS_UNIX
    // A pipe nobody writes to would block a plain open for ever; a device
    // would be read without end or give an empty "file".
    const QString fifo = Path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    cases.push_back({fifo, QStringLiteral("a named pipe")});
    cases.push_back({QStringLiteral("/dev/null"), QStringLiteral("a character device")});
#endif
    for (const Case& c : cases) {
        QString text = QStringLiteral("kept");
        QString error;
        EXPECT_FALSE(ReadTextFileForBox(c.path, text, &error)) << c.path.toStdString();
        EXPECT_EQ(text, QStringLiteral("kept"));
        EXPECT_TRUE(error.startsWith(c.path + QStringLiteral(": "))) << error.toStdString();
        if (!c.kind.isEmpty()) {
            EXPECT_TRUE(error.contains(c.kind)) << error.toStdString();
        }
    }
}

}  // namespace
}  // namespace glyphveil::test
