// SPDX-License-Identifier: MIT
// glyphveil --check as a CI job runs it: no display, exit codes and output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Holds one `--check` run; `exitCode` stays -1 when the process timed out or did not exit
// normally, so a test comparing codes fails rather than reading a stale value.
struct CheckRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Each test gets a fresh temporary folder with one page holding a plain address, one holding an
// address only as a character reference and as a percent-coded mailto, and a text file that is not
// a page.
class CheckProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("site/sub")));
        Write("site/plain.html", "<p>Mail info@example.jp</p>\r\n");
        Write("site/sub/coded.htm",
              "<p>Mail info&#64;example.jp or <a href=\"mailto:x%40example.jp\">x</a></p>\r\n");
        // The address in `notes.txt` is expected to be skipped by the folder walk, as the JSON
        // test checks.
        Write("site/sub/notes.txt", "not@a-page.com\r\n");
    }
    void Write(const char* name, const QByteArray& bytes) {
        QFile f(dir_.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The display variables are removed so the run must work without one. `XDG_CONFIG_HOME` points
    // into the temporary folder to keep settings isolated.
    CheckRun Check(const QStringList& args, const QByteArray& input = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/glyphveil"),
                QStringList{QStringLiteral("--check")} + args);
        // The write channel is closed even with no input, so a run reading "-" sees end of input
        // at once instead of waiting until the timeout.
        p.write(input);
        p.closeWriteChannel();
        CheckRun r;
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "glyphveil --check did not finish normally";
            return r;
        }
        r.exitCode = p.exitCode();
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
    QTemporaryDir dir_;
};

// A plain address gives 1 and references alone give 0, unless `--fail-on` names references. A
// folder without `--recursive`, a missing file, an unknown `--fail-on` value or no names at all
// give 2.
TEST_F(CheckProcessTest, ExitCodesAndLines) {
    const struct {
        QStringList args;
        int exit;
    } cases[] = {
        {{"site/plain.html"}, 1},
        {{"site/sub/coded.htm"}, 0},
        {{"--fail-on", "references", "site/sub/coded.htm"}, 1},
        {{"--recursive", "site"}, 1},
        {{"site"}, 2},
        {{"missing.html"}, 2},
        {{"--fail-on", "never", "site/plain.html"}, 2},
        {{}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Check(c.args).exitCode, c.exit) << c.args.join(' ').toStdString();

    const CheckRun plain = Check({"site/plain.html"});
    // Column 9 is 1-based: "<p>Mail " takes eight characters, so the address starts at the ninth.
    EXPECT_EQ(plain.out,
              "site/plain.html:1:9: info@example.jp: readable by H1 (plain)\n"
              "site/plain.html: 1 readable (H1 plain 1, H2 decodes references 0, H3 decodes "
              "percent codes 0), "
              "0 script only\n");
    EXPECT_TRUE(plain.err.isEmpty());
    const CheckRun missing = Check({"missing.html"});
    EXPECT_TRUE(missing.err.startsWith("glyphveil: cannot check missing.html"))
        << missing.err.toStdString();
}

// A page whose policy forbids inline scripts is named on stderr (not among
// the findings), since the script output types write references into it.
TEST_F(CheckProcessTest, APolicyAgainstInlineScriptsIsSaid) {
    const QByteArray page =
        "<head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'self'\"></head>\n"
        "<p>info&#64;example.jp</p>\n";
    // The page is given on standard input as "-". It exits 0 because its only address is a
    // reference, which the default threshold does not fail on.
    const CheckRun run = Check({"-"}, page);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(
        run.err,
        "glyphveil: -: the page's Content-Security-Policy forbids inline scripts, so the script "
        "output types write character references here\n");
    // A page without such a policy gives an empty stderr.
    EXPECT_TRUE(Check({"site/plain.html"}).err.isEmpty());
}

TEST_F(CheckProcessTest, StandardInputDevicesAndEachAddressOnce) {
    // Every occurrence read, each address printed once: where its weakest
    // harvester first reads it.
    const QByteArray page =
        "<p>b&#64;example.jp</p>\n<p>a@example.jp, b@example.jp</p>\n<p>a@example.jp</p>\n";
    const CheckRun piped = Check({"-"}, page);
    EXPECT_EQ(piped.exitCode, 1) << piped.err.toStdString();
    EXPECT_EQ(piped.out,
              "-:2:4: a@example.jp: readable by H1 (plain)\n"
              "-:2:18: b@example.jp: readable by H1 (plain)\n"
              "-: 2 readable (H1 plain 2, H2 decodes references 0, H3 decodes percent codes 0), 0 "
              "script only\n");

    // A device that never ends is refused as /E refuses it, not read until memory runs out.
    const CheckRun zero = Check({"/dev/zero", "site/plain.html"});
    // The refused device makes the exit 2, yet the file after it is still checked and reported.
    EXPECT_EQ(zero.exitCode, 2);
    EXPECT_TRUE(zero.err.startsWith("glyphveil: cannot check /dev/zero: "))
        << zero.err.toStdString();
    EXPECT_TRUE(zero.out.contains("site/plain.html:1:9: info@example.jp"))
        << zero.out.toStdString();
}

TEST_F(CheckProcessTest, JsonWalksFoldersForPagesOnly) {
    const CheckRun r = Check({"--json", "--recursive", "--fail-on", "percent", "site"});
    EXPECT_EQ(r.exitCode, 1);
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(root["failOn"].toString(), "percent");
    const QJsonArray files = root["files"].toArray();
    // The walk lists the top-level page before the one in `sub`, and leaves out `notes.txt`.
    ASSERT_EQ(files.size(), 2);  // notes.txt is no page
    EXPECT_EQ(files[0]["file"].toString(), "site/plain.html");
    const QJsonObject coded = files[1].toObject();
    EXPECT_EQ(coded["file"].toString(), "site/sub/coded.htm");
    const QJsonArray findings = coded["findings"].toArray();
    ASSERT_EQ(findings.size(), 2);
    EXPECT_EQ(findings[0]["address"].toString(), "info@example.jp");
    EXPECT_EQ(findings[0]["readableBy"].toString(), "references");
    EXPECT_EQ(findings[1]["address"].toString(), "x@example.jp");
    EXPECT_EQ(findings[1]["readableBy"].toString(), "percent");
    EXPECT_EQ(coded["summary"]["matches"].toArray(), (QJsonArray{0, 1, 2}));
}

}  // namespace
