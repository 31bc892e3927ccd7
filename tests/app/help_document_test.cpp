// SPDX-License-Identifier: MIT
// The build puts the user's guide beside the program, where --help (and the
// help menu) find it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

namespace {

TEST(HelpDocumentTest, HelpNamesTheGuideBesideTheBuiltProgram) {
    const QString guide = QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/Tessaron.html");
    ASSERT_TRUE(QFileInfo(guide).isFile());
    // The display variables are removed so that --help has to work with no window system at all;
    // the run must still end with status 0.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/glyphveil"),
                  {QStringLiteral("--help")});
    // A hang counts as a failure after thirty seconds instead of blocking the suite.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // The guide's path must be the last line, written in absolute form and followed by exactly one
    // newline.
    EXPECT_TRUE(out.endsWith(QStringLiteral("User's guide: ") +
                             QFileInfo(guide).absoluteFilePath() + u'\n'))
        << out.toStdString();
}

}  // namespace
