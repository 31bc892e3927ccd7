// SPDX-License-Identifier: MIT
// The page-encoding window and the /FE switch are one routine: for the same
// random draws they write the same bytes.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "pageencode/window/frm_file_encrypt.h"
#include "tests/support/fake_services.h"

namespace glyphveil::test {
namespace {

constexpr std::uint64_t kSeed = 20261213;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Each page is coded twice from the same source, once through the window and once by a separate
// /FE process, and the two outputs must match byte for byte.
TEST(SameOutputAsFeTest, WindowAndCommandLineWriteIdenticalBytesForOneSeed) {
    InstalledFakes fakes;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char* pages[] = {"contact-utf8.html", "contact-shift_jis.html",
                           "encode-sample-utf8-bom.htm", "script-address.html"};
    for (const char* name : pages) {
        const QString source =
            QStringLiteral(GLYPHVEIL_TEST_DATA "/pages/") + QString::fromLatin1(name);
        const QString byWindow =
            dir.filePath(QStringLiteral("window-") + QString::fromLatin1(name));
        const QString byProcess = dir.filePath(QStringLiteral("fe-") + QString::fromLatin1(name));

        FrmFileEncrypt::Setup setup;
        // The window takes its random source from this factory, seeded with kSeed, so its draws
        // can be replayed by the process below.
        setup.randomSource = [] { return std::make_shared<RandomSource>(kSeed); };
        FrmFileEncrypt window(setup);
        window.show();
        window.findChild<QLineEdit*>(QStringLiteral("txtOrgFile"))->setText(source);
        window.findChild<QLineEdit*>(QStringLiteral("txtNewFile"))->setText(byWindow);
        // The spy is attached before the click so the finishing signal cannot be missed; its first
        // argument is the success flag checked two lines down.
        QSignalSpy done(&window, &FrmFileEncrypt::EncodingFinished);
        window.findChild<QPushButton*>(QStringLiteral("Cmd(2)"))->click();
        // Waits at most 20 seconds for the window to finish.
        ASSERT_TRUE(done.wait(20000));
        ASSERT_TRUE(done.at(0).at(0).toBool()) << name;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing the display variables keeps the child from reaching a display server, so the
        // /FE run is tested without one.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(variable));
        // Settings for the child go into the temporary directory rather than the user's own
        // configuration.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        // Same seed as the window's random source; without it the two outputs would differ and the
        // last check would fail.
        env.insert(QStringLiteral("GLYPHVEIL_RANDOM_SEED"), QString::number(kSeed));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/glyphveil"),
                      {QStringLiteral("/FE"), source, byProcess});
        ASSERT_TRUE(process.waitForFinished(60000));
        // On a non-zero exit the child's standard error is printed with the failure.
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

        const QByteArray windowBytes = ReadAll(byWindow);
        EXPECT_FALSE(windowBytes.isEmpty()) << name;
        // Differing from the source shows that coding actually happened, so the equality below
        // cannot pass by both sides copying the page unchanged.
        EXPECT_NE(windowBytes, ReadAll(source)) << name;  // something was coded
        EXPECT_EQ(windowBytes, ReadAll(byProcess)) << name;
    }
}

}  // namespace
}  // namespace glyphveil::test
