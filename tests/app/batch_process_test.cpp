// SPDX-License-Identifier: MIT
// Runs the glyphveil binary the way a script or a Makefile would: no display,
// settings isolated in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

const char kPage[] =
    "<html><head><meta charset=\"utf-8\"><title>Contact</title></head><body>\r\n"
    "<p>Write to <a href=\"mailto:info@example.jp\">info@example.jp</a> today.</p>\r\n"
    "</body></html>\r\n";

class BatchProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("config"));
        Write("page.html", kPage);
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void WriteSettings(const QByteArray& ini) const {
        ASSERT_TRUE(QDir(Path("config")).mkpath("glyphveil"));
        Write("config/glyphveil/glyphveil.ini", ini);
    }

    // Batch runs must need no display at all: both display variables are removed.
    ProcessResult Run(const QStringList& args) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        env.insert("XDG_CONFIG_HOME", Path("config"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/glyphveil"), args);
        ProcessResult r;
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "glyphveil did not finish normally: " << p.errorString().toStdString();
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitCode();
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

    QTemporaryDir dir_;
};

class BatchSwitchTest : public BatchProcessTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(BatchSwitchTest, SucceedsSilentlyWithRelativeNames) {
    const ProcessResult r = Run({GetParam(), "page.html", "out.html"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const QByteArray out = Read("out.html");
    EXPECT_FALSE(out.contains("info@example.jp")) << out.toStdString();
    EXPECT_TRUE(out.contains("<a href=\"")) << out.toStdString();
    EXPECT_EQ(Read("page.html"), kPage);
}

struct FailureCase {
    const char* name;
    QStringList args;           // after the switch
    QString untouched;          // a file that must keep its bytes, or "" for none
    QString mustNotExist;       // a file that must not appear, or ""
};

TEST_P(BatchSwitchTest, FailuresSayOneLineAndTouchNothing) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath("folder/inside"));
    Write("old.html", "KEEP");
    const FailureCase cases[] = {
        {"missing source", {"missing.html", "old.html"}, "old.html", ""},
        {"folder as source", {"folder", "old.html"}, "old.html", ""},
        {"no destination", {"page.html"}, "page.html", ""},
        {"no names", {}, "page.html", ""},
        {"folder as destination", {"page.html", "folder"}, "page.html", "folder/page.html"},
        {"destination below a file", {"page.html", "old.html/out.html"}, "old.html", ""},
        {"destination folder missing", {"page.html", "nowhere/out.html"}, "", "nowhere"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Run(QStringList{GetParam()} + c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("glyphveil: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith('\n')) << r.err.toStdString();
        if (!c.untouched.isEmpty()) {
            EXPECT_EQ(Read(c.untouched), c.untouched == "page.html" ? QByteArray(kPage) : "KEEP");
        }
        if (!c.mustNotExist.isEmpty()) {
            EXPECT_FALSE(QFile::exists(Path(c.mustNotExist)));
        }
        EXPECT_TRUE(QDir(Path("folder/inside")).exists());
    }
    // Nothing else appeared beside the files (no leftover temporary file).
    const QStringList entries = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(entries, QStringList({"config", "folder", "old.html", "page.html"}));
}

TEST_P(BatchSwitchTest, UnwritableFolderLeavesDestinationAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(QDir(dir_.path()).mkpath("locked"));
    Write("locked/out.html", "KEEP");
    ASSERT_TRUE(QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    const ProcessResult r = Run({GetParam(), "page.html", "locked/out.html"});
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.startsWith("glyphveil: ")) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_EQ(Read("locked/out.html"), "KEEP");
}

INSTANTIATE_TEST_SUITE_P(Switches, BatchSwitchTest, ::testing::Values("/FE", "/E"),
                         [](const auto& info) {
                             return std::string(info.param) == "/FE" ? "PageEncode" : "BatchFix";
                         });

// /E takes its output type from the settings file found through XDG_CONFIG_HOME:
// type 3 writes the address with a script, the default type 2 without.
TEST_F(BatchProcessTest, BatchFixReadsOutputTypeFromIsolatedSettings) {
    ASSERT_EQ(Run({"/E", "page.html", "default.html"}).exitCode, 0);
    EXPECT_FALSE(Read("default.html").contains("document.write"));

    WriteSettings("[Setting.Main]\r\nEncodeType=3\r\n");
    ASSERT_EQ(Run({"/E", "page.html", "script.html"}).exitCode, 0);
    EXPECT_TRUE(Read("script.html").contains("document.write"));
}

TEST_F(BatchProcessTest, HelpAndVersionGoToStdout) {
    const ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    for (const char* word : {"/FE", "/E", "/B", "FILE", "--version"})
        EXPECT_TRUE(help.out.contains(word)) << word;

    const ProcessResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "glyphveil " GLYPHVEIL_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

}  // namespace
