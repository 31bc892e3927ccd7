// SPDX-License-Identifier: MIT
#include "agent/shell_link.h"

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

// AddQuotesToFN wraps the whole string in double quotes only when it contains a space or a comma.
// Existing quotes are not recognised: "\"/a b\"" still has a space, so it gets a second pair.
TEST(AddQuotesToFN, QuotesOnASpaceOrAComma) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/opt/glyphveil/bgstart", "/opt/glyphveil/bgstart"},
        {"/opt/my tools/bgstart", "\"/opt/my tools/bgstart\""},
        {"/opt/a,b/bgstart", "\"/opt/a,b/bgstart\""},
        {"\"/a b\"", "\"\"/a b\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(AddQuotesToFN(c.in), c.out) << c.in;
}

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
        // Quoting adds the surrounding quotes and backslashes before $, ` and ". The escape step
        // then doubles each backslash, so one backslash in the argument becomes four in the file.
        const QString written = EscapeDesktopValue(QuoteExecArgument(c.argument));
        EXPECT_EQ(written, c.exec) << c.argument;
        // The split must reverse both steps, giving back a single argument identical to the input.
        EXPECT_EQ(SplitExecValue(written), QStringList{c.argument}) << c.argument;
    }
}

// Redirects XDG_CONFIG_HOME to a temporary folder for the test's length, so the autostart entry
// lands there, then puts the previous value back.
class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }

    QTemporaryDir config;
    // XXXXXX becomes random characters. The space and $ in the name make every Exec line for this
    // folder need quoting and escaping.
    QTemporaryDir program{QDir::tempPath() + QStringLiteral("/glyph veil $x-XXXXXX")};
    QByteArray previous_;
};

TEST_F(AutostartTest, CreatesAValidEntryThatStartsTheCompanionAndDeletesExactlyIt) {
    DesktopAutostart autostart(program.path() + u'/');
    const QString path = config.path() + QStringLiteral("/autostart/Glyphveil Background Process.desktop");
    EXPECT_EQ(autostart.ShortcutPath(), path);
    EXPECT_FALSE(autostart.ShortcutExists());
    EXPECT_TRUE(autostart.DeleteShortcut());  // nothing there: no fault

    ASSERT_TRUE(autostart.CreateShortcut());
    EXPECT_TRUE(autostart.ShortcutExists());
    // GetShellLinkInfo fills these through out-parameters and returns false on failure. index and
    // show start at -1, but only exe and args are checked.
    QString exe, dir, args, icon;
    int index = -1, show = -1;
    ASSERT_TRUE(cShellLink().GetShellLinkInfo(path, exe, dir, args, icon, index, show));
    EXPECT_EQ(exe, program.path() + QStringLiteral("/bgstart"));
    EXPECT_EQ(args, "");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nComment=Glyphveil\n"));
    // TryExec carries the program path as it is, unquoted, even with the space and the $ in it.
    EXPECT_TRUE(text.contains("\nTryExec=" + program.path() + "/bgstart\n")) << text.toStdString();
    EXPECT_TRUE(autostart.ShortcutIsCurrent());
    // An entry an older version wrote, without TryExec, is not current.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Removing TryExec turns the entry into one that ShortcutIsCurrent rejects. A fresh
    // CreateShortcut then writes a current entry.
    file.write(QString(text).remove(QRegularExpression("TryExec=[^\n]*\n")).toUtf8());
    file.close();
    EXPECT_FALSE(autostart.ShortcutIsCurrent());
    ASSERT_TRUE(autostart.CreateShortcut());
    EXPECT_TRUE(autostart.ShortcutIsCurrent());

    // The validator is optional. When present, a zero exit code and empty output mean it reported
    // no errors and no warnings.
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        QProcess validate;
        validate.start("desktop-file-validate", {path});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        EXPECT_EQ(validate.readAllStandardOutput(), "");
    }

    // Another file in the folder stays.
    QFile other(config.path() + QStringLiteral("/autostart/other.desktop"));
    // A second, empty entry next to ours must survive DeleteShortcut, showing that only the one
    // file is removed.
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_TRUE(autostart.DeleteShortcut());
    EXPECT_FALSE(autostart.ShortcutExists());
    EXPECT_TRUE(QFileInfo::exists(other.fileName()));
}

// An empty link path or an empty target makes CreateShellLink return false. GetSystemFolderPath
// with a null first argument fails, and the "kept" sentinel shows it leaves the out-string
// unchanged.
TEST_F(AutostartTest, FailsWithoutWritingALink) {
    EXPECT_FALSE(cShellLink().CreateShellLink("", "/x", "", "", "", 0, 5));
    EXPECT_FALSE(cShellLink().CreateShellLink(config.path() + "/a.desktop", "", "", "", "", 0, 5));
    QString folder = "kept";
    EXPECT_FALSE(cShellLink().GetSystemFolderPath(nullptr, 5, folder));
    EXPECT_EQ(folder, "kept");
}

}  // namespace
}  // namespace glyphveil::test
