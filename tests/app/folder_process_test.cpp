// SPDX-License-Identifier: MIT
// /E and /FE over a whole folder, run as a script would run them: every page
// must come out byte for byte as a single-page run writes it, whether the
// tree is mirrored or rewritten in place, and nothing else may change.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/app/batch_process.h"
#include "tests/support/temp_folder.h"

namespace {

using glyphveil::test::ReadBytes;
using glyphveil::test::WriteBytes;

using ProcessRun = glyphveil::test::ProcessResult;

// The pages of the fixture that every run rewrites, relative to the tree.
const QStringList kPages = {"index.html", "a/b/deep.htm", "sjis.html", "hard.html", "mode.xhtml"};

class FolderProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path();
        ASSERT_TRUE(QDir(root_).mkpath("config"));
        ASSERT_TRUE(QDir(root_).mkpath("single"));
        MakeTree("site");
    }

    QString Path(const QString& name) const { return root_ + '/' + name; }

    void Put(const QString& name, const QByteArray& bytes) const {
        ASSERT_TRUE(QDir(root_).mkpath(QFileInfo(name).path()));
        ASSERT_TRUE(WriteBytes(Path(name), bytes)) << name.toStdString();
    }

    // Nested folders, a folder behind a symbolic link, a hidden folder, files
    // that aren't pages, a Shift_JIS page, a page that can't be read as text,
    // a page with a second hard link outside the tree, a page behind a
    // symbolic link and one with an unusual mode.
    void MakeTree(const QString& t) {
        Put(t + "/index.html",
            "<html><head><meta charset=\"utf-8\"><title>Home</title></head>\r\n"
            "<body><p>Mail <a "
            "href=\"mailto:info@example.jp\">info@example.jp</a></p>\r\n</body></html>\r\n");
        Put(t + "/a/b/deep.htm",
            "<p>Deep: sales@example.jp and \xe6\x97\xa5\xe6\x9c\xac</p>");  // no last line end
        Put(t + "/a/notes.txt", "not a page: keep@example.jp\n");
        Put(t + "/a/logo.png", QByteArray("\x89PNG\r\n\x1a\n\0\0@x", 13));
        // "日本語" in Shift_JIS, declared.
        Put(t + "/sjis.html",
            "<meta charset=\"shift_jis\"><p>\x93\xfa\x96\x7b\x8c\xea: jp@example.jp</p>\n");
        Put(t + "/broken.html", "<meta charset=\"iso-2022-jp\"><p>x@example.jp</p>\n");
        Put(t + "/hard.html", "<p>hard@example.jp</p>\n");
        ASSERT_EQ(::link(QFile::encodeName(Path(t + "/hard.html")).constData(),
                         QFile::encodeName(Path(t + "-hard-outside.html")).constData()),
                  0);
        Put(t + "/mode.xhtml", "<p>mode@example.jp</p>\n");
        ASSERT_EQ(::chmod(QFile::encodeName(Path(t + "/mode.xhtml")).constData(), 0640), 0);
        Put(t + "/.hidden/secret.html", "<p>hidden@example.jp</p>\n");
        ASSERT_TRUE(QFile::link("a", Path(t + "/linked-folder")));
        ASSERT_TRUE(QFile::link("index.html", Path(t + "/page-link.html")));
    }

    // Every file below folder (links listed as links), path -> bytes.
    QMap<QString, QByteArray> Snapshot(const QString& folder) const {
        QMap<QString, QByteArray> files;
        QDirIterator it(
            Path(folder),
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            const QString relative = QDir(Path(folder)).relativeFilePath(path);
            files[relative] = info.isSymLink() ? "link:" + info.symLinkTarget().toUtf8()
                              : info.isDir()   ? QByteArray("folder")
                                               : ReadBytes(path);
        }
        return files;
    }

    ProcessRun Glyphveil(const QStringList& args) const {
        return Start(QStringLiteral(GLYPHVEIL_BINARY_DIR "/app/glyphveil"), args);
    }

    // The program found on PATH, as the pre-commit hooks run it.
    ProcessRun Start(const QString& program, const QStringList& args) const {
        return glyphveil::test::RunBatchProcess(
            program, args, root_, Path("config"), QByteArray(),
            {QStringLiteral("PATH=" GLYPHVEIL_BINARY_DIR "/app:") + qEnvironmentVariable("PATH"),
             QStringLiteral("GLYPHVEIL_RANDOM_SEED=2718")});
    }

    // What a single-page run writes for the page relative of the original tree.
    QByteArray SingleRun(const QString& switchName, const QString& relative) const {
        const QString out = "single/" + QString(relative).replace('/', '_');
        const ProcessRun r = Glyphveil({switchName, "site/" + relative, Path(out)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return ReadBytes(Path(out));
    }

    QTemporaryDir dir_;
    QString root_;
};

class FolderSwitchTest : public FolderProcessTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(FolderSwitchTest, MirrorAndInPlaceWriteWhatSinglePageRunsWrite) {
    const QString switchName = GetParam();
    QMap<QString, QByteArray> expected;
    for (const QString& page : kPages) expected[page] = SingleRun(switchName, page);
    const QMap<QString, QByteArray> original = Snapshot("site");

    // Mirror, two threads.
    const ProcessRun mirror = Glyphveil({switchName, "site", "mirror", "--jobs", "2"});
    EXPECT_EQ(mirror.exitCode, 1) << "the undecodable page fails the run";
    EXPECT_TRUE(mirror.err.contains("broken.html")) << mirror.err.toStdString();
    EXPECT_EQ(Snapshot("site"), original) << "a mirror run changed its source";
    EXPECT_EQ(ReadBytes(Path("site-hard-outside.html")), original["hard.html"]);
    const QMap<QString, QByteArray> mirrored = Snapshot("mirror");
    for (const QString& page : kPages) {
        EXPECT_EQ(mirrored.value(page), expected[page]) << page.toStdString();
        EXPECT_NE(mirrored.value(page), original[page]) << page.toStdString();
    }
    // Files that aren't pages go over as they are; a linked page becomes a
    // rewritten page of its own; skipped and failed names don't appear.
    EXPECT_EQ(mirrored.value("a/notes.txt"), original["a/notes.txt"]);
    EXPECT_EQ(mirrored.value("a/logo.png"), original["a/logo.png"]);
    EXPECT_EQ(mirrored.value("page-link.html"), expected["index.html"]);
    for (const char* absent : {".hidden", ".hidden/secret.html", "linked-folder", "broken.html"})
        EXPECT_FALSE(mirrored.contains(absent)) << absent;
    EXPECT_EQ(QFileInfo(Path("mirror/mode.xhtml")).permissions(),
              QFileInfo(Path("site/mode.xhtml")).permissions());

    // In place, two threads.
    const ProcessRun inPlace = Glyphveil({switchName, "site", "site", "--jobs=2"});
    EXPECT_EQ(inPlace.exitCode, 1);
    EXPECT_TRUE(inPlace.err.contains("broken.html")) << inPlace.err.toStdString();
    EXPECT_TRUE(inPlace.err.contains("page-link.html")) << "a linked page is refused in place";
    const QMap<QString, QByteArray> rewritten = Snapshot("site");
    for (const QString& page : kPages)
        EXPECT_EQ(rewritten.value(page), expected[page]) << page.toStdString();
    QMap<QString, QByteArray> untouched = original;
    for (const QString& page : kPages) untouched.remove(page);
    QMap<QString, QByteArray> rest = rewritten;
    for (const QString& page : kPages) rest.remove(page);
    EXPECT_EQ(rest, untouched)
        << "in place touched a file that is no page, or left a temporary file";
    // The other name of the hard-linked page sees the new page; the mode stays.
    EXPECT_EQ(ReadBytes(Path("site-hard-outside.html")), expected["hard.html"]);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("site/mode.xhtml")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

INSTANTIATE_TEST_SUITE_P(Switches, FolderSwitchTest, ::testing::Values("/E", "/FE"));

TEST_F(FolderProcessTest, DryRunWritesNothingAndReportsEveryPage) {
    const QMap<QString, QByteArray> original = Snapshot("site");
    const ProcessRun r = Glyphveil({"/E", "--dry-run", "--json", "--hidden", "site", "mirror"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Snapshot("site"), original);
    EXPECT_FALSE(QFileInfo::exists(Path("mirror")));
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    QMap<QString, QJsonObject> pages;
    for (const QJsonValue v : report["pages"].toArray()) pages[v["path"].toString()] = v.toObject();
    EXPECT_EQ(pages.keys(),
              (QStringList{".hidden/secret.html", "a/b/deep.htm", "broken.html", "hard.html",
                           "index.html", "mode.xhtml", "page-link.html", "sjis.html"}));
    EXPECT_TRUE(pages["index.html"]["changed"].toBool());
    EXPECT_EQ(pages["index.html"]["addressesFound"].toInt(), 2);
    EXPECT_EQ(pages["index.html"]["addressesHidden"].toInt(), 2);
    EXPECT_TRUE(pages["broken.html"]["failure"].isString());
    EXPECT_TRUE(pages["index.html"]["failure"].isNull());
    const QJsonObject summary = report["summary"].toObject();
    EXPECT_EQ(summary["failed"].toInt(), 1);
    EXPECT_EQ(summary["changed"].toInt(), 7);
    EXPECT_TRUE(summary["dryRun"].toBool());
}

TEST_F(FolderProcessTest, MirrorInsideItsSourceIsNotWalkedAgain) {
    for (int run = 0; run < 2; ++run) {
        const ProcessRun r = Glyphveil({"/E", "site", "site/out", "--exclude", "broken.html"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(Path("site/out/index.html")));
    EXPECT_FALSE(QFileInfo::exists(Path("site/out/out")));
    // Left out by --exclude: copied to the mirror as it is.
    EXPECT_EQ(ReadBytes(Path("site/out/broken.html")), ReadBytes(Path("site/broken.html")));
}

TEST_F(FolderProcessTest, BadArgumentsEndWithStatusTwoAndTouchNothing) {
    Put("file.html", "<p>a@example.jp</p>");
    const QMap<QString, QByteArray> original = Snapshot("site");
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"jobs zero", {"/E", "site", "m", "--jobs", "0"}},
        {"jobs without value", {"/FE", "site", "m", "--jobs"}},
        {"unknown option", {"/E", "site", "m", "--fast"}},
        {"folder option on a page", {"/E", "file.html", "m.html", "--dry-run"}},
        {"no destination", {"/FE", "site"}},
        {"destination is a file", {"/E", "site", "file.html"}},
        {"destination holds the source", {"/E", "site", "."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessRun r = Glyphveil(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("m")));
    }
    EXPECT_EQ(Snapshot("site"), original);
}

// The hooks shipped for the pre-commit framework, run the way it runs them:
// the entry's words with the staged file names after them.
TEST_F(FolderProcessTest, PreCommitHooksCheckAndFixPagesInSubfolders) {
    QFile hooks(QStringLiteral(GLYPHVEIL_TEST_DATA "/../../.pre-commit-hooks.yaml"));
    ASSERT_TRUE(hooks.open(QIODevice::ReadOnly));
    const QString yaml = QString::fromUtf8(hooks.readAll());
    const QRegularExpressionMatch check =
        QRegularExpression(R"(id: glyphveil-check\n(?:.*\n)*?  entry: (.*)\n)").match(yaml);
    const QRegularExpressionMatch fix =
        QRegularExpression(R"(id: glyphveil-fix\n(?:.*\n)*?  entry: sh -c '(.*)' --\n)")
            .match(yaml);
    ASSERT_TRUE(check.hasMatch() && fix.hasMatch()) << yaml.toStdString();
    // Through the shell, so that glyphveil is looked up on the hook's PATH.
    const QStringList checkCommand = {"-c", check.captured(1) + " \"$@\"", "sh"};
    // References are what the check's level fails on, so the fix writes scripts.
    Put("config/glyphveil/glyphveil.ini", "[Setting.Main]\nEncodeType=4\n");
    const QStringList pages = {"site/a/b/deep.htm", "site/index.html"};

    EXPECT_EQ(Start("/bin/sh", checkCommand + pages).exitCode, 1);
    const ProcessRun fixed = Start("/bin/sh", QStringList{"-c", fix.captured(1), "--"} + pages);
    EXPECT_EQ(fixed.exitCode, 0) << fixed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("site/a/b/a")));
    EXPECT_FALSE(ReadBytes(Path("site/a/b/deep.htm")).contains("sales@example.jp"));
    EXPECT_EQ(Start("/bin/sh", checkCommand + pages).exitCode, 0);
}

}  // namespace
