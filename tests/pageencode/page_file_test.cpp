// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QTemporaryDir>
#include <csignal>

#include "tests/support/browser_view.h"
#include "frame/text_file.h"
#include "pageencode/page_encoder.h"
#include "platform/core/text_codec.h"

namespace glyphveil {
namespace {

using test::BrowserView;
using test::Describe;

// Tests EncodeHTMLFile, which reads a page file, encodes it and writes the result, through its
// BatchResult for empty names, relative paths, in-place rewriting, text encodings, empty text,
// read and write failures, and progress with stopping. Each test runs in a new temporary folder
// that PageFile's SetUp makes the current folder and TearDown restores, so relative names resolve
// inside it. Fixtures are copied in from kPages. Listing takes a sorted snapshot of every file and
// folder below the temporary folder, so tests can show that no stray file is left. Every run uses
// seed 42.
const QString kPages = QStringLiteral(GLYPHVEIL_TEST_DATA "/pages/");

std::shared_ptr<RandomSource> Seeded() { return std::make_shared<RandomSource>(42); }

// Returns "<missing>" rather than empty bytes when the file cannot be opened, so a missing file
// never compares equal to an expected empty file.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    // Creates the parent folders first, so Copy can place fixtures at nested paths such as
    // a/b/page.htm.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Optionally reports the encoding the reader detected, which the encoding tests compare against
// the expected value.
std::u16string ReadText(const QString& path, TextEncoding* encoding = nullptr) {
    TextFileContent content;
    EXPECT_TRUE(ReadTextFile(path, content, nullptr)) << path.toStdString();
    if (encoding) *encoding = content.encoding;
    return content.text;
}

class PageFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path() + QLatin1Char('/');
        // The current folder is saved before switching, because TearDown must put it back for
        // later tests.
        savedCurrent_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override { QDir::setCurrent(savedCurrent_); }

    QString Copy(const QString& fixture, const QString& relative) {
        const QString path = root_ + relative;
        WriteBytes(path, ReadBytes(kPages + fixture));
        return path;
    }
    QStringList Listing() const {
        QStringList all;
        QDirIterator it(dir_.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) all << it.next();
        all.sort();
        return all;
    }

    QTemporaryDir dir_;
    QString root_;
    QString savedCurrent_;
};

// A missing name is said, as /E says it, and nothing is touched.
TEST_F(PageFile, EmptyNamesFailAndTouchNothing) {
    const QString page = Copy(QStringLiteral("encode-sample-utf8.htm"), QStringLiteral("page.htm"));
    const QByteArray before = ReadBytes(page);
    const QStringList listing = Listing();
    // Covers a missing destination, a missing source, and both missing. Either message is
    // accepted, because the order in which names are checked is not fixed here.
    for (const auto& [source, destination] :
         {std::pair{QStringLiteral("page.htm"), QString()},
          std::pair{QString(), QStringLiteral("page.htm")}, std::pair{QString(), QString()}}) {
        const BatchResult result = EncodeHTMLFile(source, destination, Seeded());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error == QStringLiteral("no source file given") ||
                    result.error == QStringLiteral("no destination file given"))
            << result.error.toStdString();
    }
    EXPECT_EQ(ReadBytes(page), before);
    EXPECT_EQ(Listing(), listing);
}

TEST_F(PageFile, RelativeNamesResolveAgainstCurrentFolderThenTheSourcesFolder) {
    Copy(QStringLiteral("encode-sample-utf8.htm"), QStringLiteral("a/b/page.htm"));
    // A bare destination name lands beside the source in a/b, not in the current folder.
    ASSERT_TRUE(
        EncodeHTMLFile(QStringLiteral("a/b/page.htm"), QStringLiteral("out.htm"), Seeded()).ok);
    EXPECT_TRUE(QFileInfo::exists(root_ + QStringLiteral("a/b/out.htm")));
    EXPECT_FALSE(QFileInfo::exists(root_ + QStringLiteral("out.htm")));

    // "../" climbs from the source's folder, not from the current one.
    QDir::setCurrent(root_ + QStringLiteral("a/b"));
    // With an absolute source and a/b as the current folder, "../up.htm" resolves to a/up.htm
    // through the source's folder.
    ASSERT_TRUE(EncodeHTMLFile(root_ + QStringLiteral("a/b/page.htm"), QStringLiteral("../up.htm"),
                               Seeded())
                    .ok);
    EXPECT_TRUE(QFileInfo::exists(root_ + QStringLiteral("a/up.htm")));
}

TEST_F(PageFile, SameNameRewritesTheFileInPlace) {
    const QString page = Copy(QStringLiteral("encode-sample-utf8.htm"), QStringLiteral("page.htm"));
    const std::u16string before = ReadText(page);
    ASSERT_TRUE(
        EncodeHTMLFile(QStringLiteral("page.htm"), QStringLiteral("page.htm"), Seeded()).ok);
    const std::u16string after = ReadText(page);
    EXPECT_NE(after, before);
    EXPECT_EQ(Describe(BrowserView(after)), Describe(BrowserView(before)));
    // One entry, page.htm, shows the rewrite went into the same file.
    EXPECT_EQ(Listing().size(), 1);  // no temporary file left behind
}

struct EncodingCase {
    const char* fixture;
    TextEncoding encoding;
};

class PageFileEncoding : public PageFile, public testing::WithParamInterface<EncodingCase> {};

// The page is written in the encoding it was read in, so its declared charset stays true.
TEST_P(PageFileEncoding, StaysInTheSourcesEncoding) {
    const QString source = Copy(QString::fromLatin1(GetParam().fixture), QStringLiteral("in.htm"));
    ASSERT_TRUE(EncodeHTMLFile(source, QStringLiteral("out.htm"), Seeded()).ok);
    TextEncoding sourceEncoding{}, outEncoding{};
    const std::u16string before = ReadText(source, &sourceEncoding);
    const std::u16string after = ReadText(root_ + QStringLiteral("out.htm"), &outEncoding);
    // The source's detected encoding is asserted first, so a fixture that was misread fails here
    // rather than at the output check.
    ASSERT_EQ(sourceEncoding, GetParam().encoding);
    EXPECT_EQ(outEncoding, GetParam().encoding);
    EXPECT_EQ(Describe(BrowserView(after)), Describe(BrowserView(before)));
    const QByteArray bytes = ReadBytes(root_ + QStringLiteral("out.htm"));
    // The three UTF-8 mark bytes must start the output exactly when the source had them.
    EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), GetParam().encoding == TextEncoding::Utf8WithMark);
    // The page's own last line end, no more.
    EXPECT_TRUE(bytes.endsWith("</html>\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PageFileEncoding,
    testing::Values(EncodingCase{"encode-sample-utf8.htm", TextEncoding::Utf8},
                    EncodingCase{"encode-sample-utf8-bom.htm", TextEncoding::Utf8WithMark},
                    EncodingCase{"encode-sample-shift_jis.htm", TextEncoding::Cp932}));

TEST_F(PageFile, ShiftJisKanjiStayAsShiftJisBytes) {
    const QString source =
        Copy(QStringLiteral("encode-sample-shift_jis.htm"), QStringLiteral("in.htm"));
    ASSERT_TRUE(EncodeHTMLFile(source, QStringLiteral("out.htm"), Seeded()).ok);
    const QByteArray bytes = ReadBytes(root_ + QStringLiteral("out.htm"));
    // U+8A9E (語) is kept by the two-byte test and written as its Shift_JIS bytes.
    EXPECT_TRUE(bytes.contains("\x8C\xEA"));
    EXPECT_TRUE(bytes.contains("charset=Shift_JIS"));
}

TEST_F(PageFile, EmptyTextIsCopiedByteForByte) {
    const QString source = root_ + QStringLiteral("blank.htm");
    // Only line ends, so the page holds no text to encode, and the bytes must be copied unchanged,
    // both to a new file and onto itself.
    WriteBytes(source, QByteArray("\r\n\r\n\r\n"));
    ASSERT_TRUE(
        EncodeHTMLFile(QStringLiteral("blank.htm"), QStringLiteral("copy.htm"), Seeded()).ok);
    EXPECT_EQ(ReadBytes(root_ + QStringLiteral("copy.htm")), QByteArray("\r\n\r\n\r\n"));
    // Onto itself: nothing to do.
    ASSERT_TRUE(
        EncodeHTMLFile(QStringLiteral("blank.htm"), QStringLiteral("blank.htm"), Seeded()).ok);
    EXPECT_EQ(ReadBytes(source), QByteArray("\r\n\r\n\r\n"));
}

TEST_F(PageFile, UnreadableSourceFailsWithOneLineAndTouchesNothing) {
    const QString destination = root_ + QStringLiteral("out.htm");
    // An existing destination shows that a failed read neither creates nor truncates it.
    WriteBytes(destination, "old");
    const BatchResult result =
        EncodeHTMLFile(QStringLiteral("missing.htm"), QStringLiteral("out.htm"), Seeded());
    EXPECT_FALSE(result.ok);
    // The error names the source resolved against the current folder and stays on one line.
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("cannot read ") + root_ +
                                        QStringLiteral("missing.htm: ")))
        << result.error.toStdString();
    EXPECT_FALSE(result.error.contains(QLatin1Char('\n')));
    EXPECT_EQ(ReadBytes(destination), QByteArray("old"));
}

TEST_F(PageFile, DestinationThatIsAFolderFails) {
    Copy(QStringLiteral("encode-sample-utf8.htm"), QStringLiteral("page.htm"));
    // A folder sits where the destination file should go, and it must still be a folder
    // afterwards.
    QDir().mkpath(root_ + QStringLiteral("out.htm"));
    const BatchResult result =
        EncodeHTMLFile(QStringLiteral("page.htm"), QStringLiteral("out.htm"), Seeded());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("cannot write ") + root_ +
                                        QStringLiteral("out.htm: ")))
        << result.error.toStdString();
    EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("out.htm")).isDir());
}

// A write that fails part-way (here: the file size limit, which binds root too)
// leaves the existing destination as it was.
TEST_F(PageFile, FailedWriteLeavesTheDestinationUntouched) {
    Copy(QStringLiteral("encode-sample-utf8.htm"), QStringLiteral("page.htm"));
    const QString destination = root_ + QStringLiteral("out.htm");
    WriteBytes(destination, "old contents");

    // Limits file size to 100 bytes and ignores SIGXFSZ, so a larger write fails with EFBIG
    // instead of killing the process. Both settings are restored before any assertion can return.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const BatchResult result =
        EncodeHTMLFile(QStringLiteral("page.htm"), QStringLiteral("out.htm"), Seeded());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              QStringLiteral("cannot write ") + destination + QStringLiteral(": File too large"));
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->action, FileFailure::Action::Write);
    EXPECT_EQ(ReadBytes(destination), QByteArray("old contents"));
    EXPECT_EQ(Listing().size(), 2);  // page.htm and out.htm, no temporary file
}

// The share done goes up to the whole page, and a stop asked for at any
// report leaves the destination as it was, with no temporary file behind.
TEST_F(PageFile, ProgressRisesToTheWholePageAndAStopWritesNothing) {
    QByteArray page;
    // 20000 lines of 47 bytes give 940000 bytes, enough for many progress reports.
    for (int i = 0; i < 20000; ++i) page += "<p>Write to us: info@example.jp, any time.</p>\n";
    WriteBytes(root_ + QStringLiteral("page.htm"), page);
    const QString destination = root_ + QStringLiteral("out.htm");

    std::vector<std::pair<std::size_t, std::size_t>> reports;
    // The empty fourth argument is followed by a progress callback that takes the position and
    // total and returns whether to continue.
    const BatchResult done = EncodeHTMLFile(QStringLiteral("page.htm"), QStringLiteral("out.htm"),
                                            Seeded(), {}, [&](std::size_t at, std::size_t total) {
                                                reports.emplace_back(at, total);
                                                return true;
                                            });
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    ASSERT_GT(reports.size(), 10u);
    // Total must equal the file's size in bytes, each report must rise strictly, and the last must
    // reach the total.
    const std::size_t total = reports.front().second;
    EXPECT_EQ(total, static_cast<std::size_t>(page.size()));
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GT(reports[i].first, reports[i - 1].first);
        EXPECT_EQ(reports[i].second, total);
    }
    EXPECT_EQ(reports.back().first, total);

    // The callback allows the first stopAt reports and refuses the next, so exactly stopAt + 1
    // calls happen. Stopping at the first, middle and last report must each leave the old
    // destination and no extra file.
    for (std::size_t stopAt : {std::size_t{0}, reports.size() / 2, reports.size() - 1}) {
        WriteBytes(destination, "old contents");
        std::size_t seen = 0;
        const BatchResult stopped =
            EncodeHTMLFile(QStringLiteral("page.htm"), QStringLiteral("out.htm"), Seeded(), {},
                           [&](std::size_t, std::size_t) { return seen++ < stopAt; });
        EXPECT_FALSE(stopped.ok) << stopAt;
        EXPECT_EQ(seen, stopAt + 1);
        EXPECT_EQ(ReadBytes(destination), QByteArray("old contents")) << stopAt;
        EXPECT_EQ(Listing().size(), 2) << stopAt;  // page.htm and out.htm
    }
}

}  // namespace
}  // namespace glyphveil
