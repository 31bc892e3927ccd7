// SPDX-License-Identifier: MIT
// Runs the glyphveil binary the way a script or a Makefile would: no display,
// settings isolated in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/app/batch_process.h"

namespace {

using glyphveil::test::ProcessResult;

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
    ProcessResult Run(const QStringList& args, const QByteArray& input = QByteArray()) const {
        return RunProgram(QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/glyphveil"), args, input);
    }

    // A command line through the shell, for pipes and names that aren't UTF-8;
    // "$G" is the program.
    ProcessResult Shell(const QString& script) const {
        return RunProgram(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("G=\"$0\"; ") + script,
                           QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/glyphveil")},
                          QByteArray());
    }

    ProcessResult RunProgram(const QString& program, const QStringList& args,
                             const QByteArray& input) const {
        return glyphveil::test::RunBatchProcess(program, args, dir_.path(), Path("config"), input);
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
    QStringList args;      // after the switch
    QString untouched;     // a file that must keep its bytes, or "" for none
    QString mustNotExist;  // a file that must not appear, or ""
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
    const QStringList entries =
        QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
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

// Out-of-range and unreadable values count as the defaults (type 2, decimal).
TEST_F(BatchProcessTest, BatchFixTakesDefaultsForBadSettings) {
    WriteSettings("[Setting.Main]\r\nEncodeType=three\r\nUseHexCode=\r\n");
    ASSERT_EQ(Run({"/E", "page.html", "out.html"}).exitCode, 0);
    const QByteArray out = Read("out.html");
    EXPECT_FALSE(out.contains("script")) << out.toStdString();
    EXPECT_FALSE(out.contains("&#x")) << out.toStdString();
}

// A script type can't serve a page read as XML (no document.write there):
// /E refuses it with one line and writes nothing. A page whose policy forbids
// inline scripts gets references, and /E says so on success.
TEST_F(BatchProcessTest, BatchFixRefusesXhtmlScriptsAndTellsOfAPolicy) {
    WriteSettings("[Setting.Main]\r\nEncodeType=3\r\n");
    Write("page.xhtml",
          "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body>"
          "<p>a@example.jp</p></body></html>");
    const ProcessResult refused = Run({"/E", "page.xhtml", "out.xhtml"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("XHTML")) << refused.err.toStdString();
    EXPECT_EQ(refused.err.count('\n'), 1);
    EXPECT_FALSE(QFile::exists(Path("out.xhtml")));

    Write("policy.html",
          "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'self'\">"
          "<p>a@example.jp</p>");
    const ProcessResult told = Run({"/E", "policy.html", "out.html"});
    EXPECT_EQ(told.exitCode, 0);
    EXPECT_TRUE(told.err.contains("Content-Security-Policy")) << told.err.toStdString();
    EXPECT_EQ(told.err.count('\n'), 1);
    EXPECT_FALSE(Read("out.html").contains("<script"));
    EXPECT_TRUE(Read("out.html").contains("&#64;"));
}

// --encode: standard input to standard output without a display; the main
// window's defaults; a fixed seed gives the same output; bad values one line
// and exit 2.
TEST_F(BatchProcessTest, EncodeConvertsStandardInput) {
    const QByteArray text = "Mail \"us\" at o'neil@example.com";
    const ProcessResult mixed = Run({"--encode"}, text);
    EXPECT_EQ(mixed.exitCode, 0);
    EXPECT_TRUE(mixed.err.isEmpty()) << mixed.err.toStdString();
    EXPECT_FALSE(mixed.out.contains("@"));
    EXPECT_FALSE(mixed.out.contains("script"));

    const ProcessResult script = Run({"--encode", "--type", "3", "--noscript", "mail us"}, text);
    EXPECT_EQ(script.exitCode, 0);
    EXPECT_TRUE(script.out.contains("document.write")) << script.out.toStdString();
    EXPECT_TRUE(script.out.contains("\\\""))
        << script.out.toStdString();  // the quote kept, escaped
    EXPECT_TRUE(script.out.contains("<noscript>")) << script.out.toStdString();

    qputenv("GLYPHVEIL_RANDOM_SEED", "5");
    const ProcessResult first = Run({"--encode", "--type", "4", "--hex", "3"}, text);
    const ProcessResult second = Run({"--encode", "--type", "4", "--hex", "3"}, text);
    qunsetenv("GLYPHVEIL_RANDOM_SEED");
    EXPECT_EQ(first.out, second.out);

    const struct {
        QStringList args;
        const char* says;
    } bad[] = {
        {{"--encode", "--type", "7"}, "--type takes a number from 0 to 6"},
        {{"--encode", "--hex", "x"}, "--hex takes a number from 0 to 3"},
        {{"--encode", "--type"}, "--type needs a value"},
        {{"--encode", "--colour"}, "unknown option '--colour'"},
    };
    for (const auto& b : bad) {
        const ProcessResult r = Run(b.args, text);
        EXPECT_EQ(r.exitCode, 2) << b.says;
        EXPECT_TRUE(r.err.contains(b.says)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1);
        EXPECT_TRUE(r.out.isEmpty());
    }
    const ProcessResult notUtf8 = Run({"--encode"}, QByteArray("caf\xe9"));
    EXPECT_EQ(notUtf8.exitCode, 1);
    EXPECT_TRUE(notUtf8.out.isEmpty());
}

// Sources that are pipes are read once: the page without addresses is copied
// from what was read, not opened a second time.
TEST_F(BatchProcessTest, PipedSourcesAreReadOnce) {
    const QByteArray page = "<p>no addr</p>\n";
    for (const char* source : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(source);
        QFile::remove(Path("out.html"));
        const ProcessResult r = Run({"/E", source, Path("out.html")}, page);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(Read("out.html"), page);
    }
    const ProcessResult fixed =
        Shell(QStringLiteral("cat page.html | \"$G\" /E /dev/stdin - | cat"));
    EXPECT_EQ(fixed.exitCode, 0) << fixed.err.toStdString();
    EXPECT_FALSE(fixed.out.contains("info@example.jp"));
    EXPECT_TRUE(fixed.out.startsWith("<html><head><meta charset=\"utf-8\">"));
}

// Standard output, a pipe behind /dev/stdout and a character device are
// written through, never replaced by a regular file.
TEST_F(BatchProcessTest, StreamsAndDevicesAreWrittenThrough) {
    const ProcessResult dash = Run({"/FE", "page.html", "-"});
    EXPECT_EQ(dash.exitCode, 0) << dash.err.toStdString();
    EXPECT_TRUE(dash.out.startsWith("<html><head><meta charset=\"utf-8\">"))
        << dash.out.toStdString();
    const ProcessResult piped = Shell(QStringLiteral("\"$G\" /FE page.html /dev/stdout | wc -c"));
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_GT(piped.out.trimmed().toInt(), 100);
    const ProcessResult null = Run({"/FE", "page.html", "/dev/null"});
    EXPECT_EQ(null.exitCode, 0) << null.err.toStdString();
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // A full disk says so.
    const ProcessResult full = Run({"/FE", "page.html", "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, "glyphveil: cannot write /dev/full: No space left on device\n");
}

TEST_F(BatchProcessTest, EndlessDeviceSourceIsRefused) {
    const ProcessResult r = Run({"/FE", "/dev/zero", "out.html"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "glyphveil: cannot read /dev/zero: not a regular file, pipe or terminal\n");
    EXPECT_FALSE(QFile::exists(Path("out.html")));
}

// A name that isn't UTF-8 reaches the file system with its own bytes.
TEST_F(BatchProcessTest, FileNamesKeepTheirBytes) {
    const ProcessResult r =
        Shell(QStringLiteral("\"$G\" /E page.html \"$(printf 'out\\351.html')\""));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Shell(QStringLiteral("test -f \"$(printf 'out\\351.html')\"")).exitCode, 0);
    EXPECT_NE(Shell(QStringLiteral("test -e \"$(printf 'out\\357\\277\\275.html')\"")).exitCode, 0);
}

// A name that begins with U+FEFF (bytes EF BB BF) names that file, not the
// one without the mark: /E reads and rewrites exactly it.
TEST_F(BatchProcessTest, NameBeginningWithByteOrderMarkIsThatFile) {
    ASSERT_EQ(
        Shell(QStringLiteral(
                  "printf '<p>bom@example.jp</p>\\n' > \"$(printf '\\357\\273\\277page.html')\""))
            .exitCode,
        0);
    const ProcessResult r = Shell(
        QStringLiteral("B=\"$(printf '\\357\\273\\277page.html')\"; \"$G\" /E \"$B\" \"$B\""));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Read("page.html"), QByteArray(kPage));
    const QByteArray marked = Read(QString(QChar(0xFEFF)) + "page.html");
    EXPECT_TRUE(marked.startsWith("<p>")) << marked.toStdString();
    EXPECT_FALSE(marked.contains("bom@example.jp")) << marked.toStdString();
}

// An in-place rewrite by root keeps the file's owner, group and mode.
TEST_F(BatchProcessTest, InPlaceRewriteKeepsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
    const QByteArray path = Path("page.html").toLocal8Bit();
    ASSERT_EQ(chown(path.constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.constData(), 0640), 0);
    for (const char* sw : {"/E", "/FE"}) {
        ASSERT_EQ(Run({sw, "page.html", "page.html"}).exitCode, 0);
        struct stat st {};
        ASSERT_EQ(stat(path.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

// Without a display, anything that would open a window (a mistyped switch
// included) says so in one line instead of aborting inside the toolkit.
TEST_F(BatchProcessTest, WindowRunsWithoutDisplaySayWhatToDo) {
    for (const char* arg : {"/fe", "-h", "--HELP"}) {
        SCOPED_TRACE(arg);
        const ProcessResult r = Run({arg});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(
            r.err,
            "glyphveil: no display; /FE, /E, --check and --encode work without one, see --help\n");
    }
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
