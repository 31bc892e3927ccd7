// SPDX-License-Identifier: MIT
#include "agent/desktop_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "agent/autostart.h"

namespace glyphveil::test {
namespace {

TEST(DesktopExec, QuotesAndEscapesByTheDesktopEntryRules) {
    const struct {
        const char* argument;
        const char* exec;  // as written in the file
    } cases[] = {
        {"/opt/glyphveil/bgstart", "/opt/glyphveil/bgstart"},
        {"/opt/my tools/bgstart", "\"/opt/my tools/bgstart\""},
        {"/opt/a$b`c\"d/x", "\"/opt/a\\\\$b\\\\`c\\\\\"d/x\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%/x", "/opt/100%%/x"},
        {"/opt/50% off/x", "\"/opt/50%% off/x\""},
        {"/opt/it's/x", "\"/opt/it's/x\""},
    };
    for (const auto& c : cases) {
        // Two layers are applied. QuoteExecArgument wraps the argument in double quotes and puts a
        // backslash before $, ` and ". EscapeDesktopValue then doubles every backslash. So "$"
        // becomes \$ and then \\$ in the file, and a single backslash ends as four.
        const QString written = EscapeDesktopValue(QuoteExecArgument(c.argument));
        EXPECT_EQ(written, c.exec) << c.argument;
        // SplitExecValue has to undo both layers and the quotes, yielding exactly one argument; a
        // path with spaces must not be split into several.
        EXPECT_EQ(SplitExecValue(written), QStringList{c.argument}) << c.argument;
    }
}

// Points XDG_CONFIG_HOME at a fresh temporary folder, so the autostart entry is written there and
// not into the real configuration. The previous value is put back after each test.
class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }

    QTemporaryDir config;
    // QTemporaryDir replaces XXXXXX with random characters. The space and the dollar sign in the
    // name force the Exec line written for this folder to be quoted and escaped.
    QTemporaryDir program{QDir::tempPath() + QStringLiteral("/glyph veil $x-XXXXXX")};
    QByteArray previous_;
};

TEST_F(AutostartTest, CreatesAValidEntryThatStartsTheCompanionAndDeletesExactlyIt) {
    // The folder is passed with a trailing slash; the entry's program is expected to be that
    // folder followed by bgstart, with no doubled slash.
    DesktopAutostart autostart(program.path() + u'/');
    const QString path =
        config.path() + QStringLiteral("/autostart/Glyphveil Background Process.desktop");
    EXPECT_EQ(autostart.ShortcutPath(), path);
    EXPECT_FALSE(autostart.ShortcutExists());
    EXPECT_TRUE(autostart.DeleteShortcut());  // nothing there: no fault

    ASSERT_TRUE(autostart.CreateShortcut());
    EXPECT_TRUE(autostart.ShortcutExists());
    // Reads the file back through the parser, so Exec must split into the program alone, with no
    // arguments, despite the space and $ in the path.
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->program, program.path() + QStringLiteral("/bgstart"));
    EXPECT_TRUE(entry->arguments.isEmpty());
    EXPECT_EQ(entry->icon, "glyphveil");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nComment=Glyphveil\n"));
    // TryExec holds the raw path without quotes or escapes, even though it contains a space and a
    // dollar sign.
    EXPECT_TRUE(text.contains("\nTryExec=" + program.path() + "/bgstart\n")) << text.toStdString();
    EXPECT_TRUE(autostart.ShortcutIsCurrent());
    // An entry an older version wrote, without TryExec, is not current.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Removing the TryExec line imitates an older entry. ShortcutIsCurrent must then report false,
    // and CreateShortcut must rewrite the entry so that it is current again.
    file.write(QString(text).remove(QRegularExpression("TryExec=[^\n]*\n")).toUtf8());
    file.close();
    EXPECT_FALSE(autostart.ShortcutIsCurrent());
    ASSERT_TRUE(autostart.CreateShortcut());
    EXPECT_TRUE(autostart.ShortcutIsCurrent());

    // The validator runs only where it is installed. Exit code 0 together with empty output means
    // it found neither errors nor warnings.
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        QProcess validate;
        validate.start("desktop-file-validate", {path});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        EXPECT_EQ(validate.readAllStandardOutput(), "");
    }

    // Another file in the folder stays.
    QFile other(config.path() + QStringLiteral("/autostart/other.desktop"));
    // An empty sibling entry in the same folder checks that DeleteShortcut removes only its own
    // file.
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_TRUE(autostart.DeleteShortcut());
    EXPECT_FALSE(autostart.ShortcutExists());
    EXPECT_TRUE(QFileInfo::exists(other.fileName()));
}

TEST_F(AutostartTest, EntriesKeepEveryArgumentAndRefuseWhatCantStartAProgram) {
    const QString path = config.path() + QStringLiteral("/a.desktop");
    // A write with an empty path fails, and so does one whose entry is default-constructed (empty
    // program). Neither leaves a file behind, and reading the missing file gives no entry.
    EXPECT_FALSE(WriteDesktopEntry(QString(), {QStringLiteral("/x"), {}, {}, {}}));
    EXPECT_FALSE(WriteDesktopEntry(path, {}));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(ReadDesktopEntry(path));

    // Arguments with a leading slash, a space, a percent sign and quotes, plus a working folder
    // with a space, must all come back unchanged after a write and a read.
    const DesktopEntry written{
        program.path() + QStringLiteral("/bgstart"),
        {QStringLiteral("/B"), QStringLiteral("two words"), QStringLiteral("50% \"q\"")},
        QStringLiteral("/srv/my site"),
        QStringLiteral("glyphveil")};
    ASSERT_TRUE(WriteDesktopEntry(path, written));
    const std::optional<DesktopEntry> read = ReadDesktopEntry(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, written.program);
    EXPECT_EQ(read->arguments, written.arguments);
    EXPECT_EQ(read->workingFolder, written.workingFolder);
    EXPECT_EQ(read->icon, written.icon);
}

}  // namespace
}  // namespace glyphveil::test
