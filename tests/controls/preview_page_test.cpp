// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "controls/preview_page.h"
#include "tests/support/fake_services.h"
#include "tests/support/temp_folder.h"

namespace glyphveil {
namespace {

using test::InstalledFakes;
using test::ReadBytes;

// The result is sorted by name, so a temp file comes before its ".htm" companion because a name
// sorts before any longer name it begins. For example "pvw1A.tmp" comes before "pvw1A.tmp.htm".
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// Lines end in CR LF, and the code goes between two blank lines without any escaping, even closing
// tags. With empty code, four CR LF pairs lie between the body tags.
TEST(PreviewPageTest, PageWrapsTheCodeUnchanged) {
    EXPECT_EQ(PreviewPageText(QString()),
              QStringLiteral("<html>\r\n<head>\r\n<title>Glyphveil Preview Page</title>\r\n"
                             "</head>\r\n<body>\r\n\r\n\r\n\r\n</body>\r\n</html>"));
    const QString code = QStringLiteral("&#97;</body></html><script>");
    EXPECT_EQ(PreviewPageText(code),
              QStringLiteral("<html>\r\n<head>\r\n<title>Glyphveil Preview Page</title>\r\n"
                             "</head>\r\n<body>\r\n\r\n") +
                  code + QStringLiteral("\r\n\r\n</body>\r\n</html>"));
}

// ShowPreviewPage creates an empty temp file and writes the page beside it, under the same name
// plus ".htm". It then opens the page and registers both files for removal at exit, the temp file
// first.
TEST(PreviewPageTest, PageIsWrittenBesideItsTempFileAndBothGoAtExit) {
    InstalledFakes fakes;
    const QString code = QStringLiteral("&#97; お問い合わせ");
    ASSERT_TRUE(ShowPreviewPage(code));

    const QStringList files = FilesIn(fakes.tempFiles.FolderPath());
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    const QString tempName = files[0];
    EXPECT_TRUE(tempName.startsWith(u"pvw") && tempName.endsWith(u".tmp"))
        << tempName.toStdString();
    EXPECT_EQ(files[1], tempName + QStringLiteral(".htm"));
    const QString tempPath = fakes.tempFiles.FolderPath() + tempName;
    const QString pagePath = tempPath + QStringLiteral(".htm");
    // The temp file stays empty; only its name is used.
    EXPECT_EQ(QFileInfo(tempPath).size(), 0);
    // UTF-8, as every file the program makes, ended by the writer's line break.
    EXPECT_EQ(ReadBytes(pagePath), (PreviewPageText(code) + QStringLiteral("\r\n")).toUtf8());

    // Handed to the desktop as it is; the browser reads it later, so nothing
    // is removed now, both at exit.
    EXPECT_EQ(fakes.opener.opened, QStringList{pagePath});
    EXPECT_EQ(fakes.tempFiles.removeAtExit, (QStringList{tempPath, pagePath}));
}

// Without a folder it fails before writing or opening anything.
TEST(PreviewPageTest, NothingHappensWithoutATemporaryFolder) {
    InstalledFakes fakes;
    fakes.tempFiles.noFolder = true;
    EXPECT_FALSE(ShowPreviewPage(QStringLiteral("x")));
    EXPECT_TRUE(fakes.opener.opened.isEmpty());
    EXPECT_TRUE(FilesIn(fakes.tempFiles.FolderPath()).isEmpty());
}

// The opener and the program start both fail here. The opener was tried once, then both files were
// deleted at once instead of being registered for exit.
TEST(PreviewPageTest, PageThatCannotBeShownLeavesNoFile) {
    InstalledFakes fakes;
    fakes.opener.succeed = false;
    fakes.programs.startSucceeds = false;
    EXPECT_FALSE(ShowPreviewPage(QStringLiteral("x")));
    EXPECT_EQ(fakes.opener.opened.size(), 1);
    EXPECT_TRUE(FilesIn(fakes.tempFiles.FolderPath()).isEmpty());
    EXPECT_TRUE(fakes.tempFiles.removeAtExit.isEmpty());
}

// When writing fails, the opener is never called and no file remains.
TEST(PreviewPageTest, PageThatCannotBeWrittenIsNotShownAndLeavesNoFile) {
    InstalledFakes fakes;
    // An unpaired surrogate has no UTF-8 form: the writer refuses it.
    const QString code = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    EXPECT_FALSE(ShowPreviewPage(code));
    EXPECT_TRUE(fakes.opener.opened.isEmpty());
    EXPECT_TRUE(FilesIn(fakes.tempFiles.FolderPath()).isEmpty());
}

}  // namespace
}  // namespace glyphveil
