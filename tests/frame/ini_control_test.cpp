// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "frame/ini_control.h"
#include "platform/core/profile_file.h"

namespace glyphveil {
namespace {

// Tests the settings-file store cIniControl. Each fixture points INIFilename at a not-yet-created
// file in a fresh temporary folder, writes raw bytes with Put, then checks both what the readers
// return and the exact bytes left on disk. Further tests pin how DefaultSettingsPath picks between
// a file beside the program and the XDG or HOME config folder, with ScopedEnv changing the
// environment for one block. The concurrency test starts this same binary twice as writers and
// polls the file with Contents and ParseSnapshot while they run. Contents gives an empty array for
// a missing or unreadable file, which ParseSnapshot reads as no keys yet.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates any old content; an ASSERT failing here ends only this helper, so the
// calling test records the failure and keeps running.
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // had_ is kept apart from old_ so that a variable that was set but empty is restored as empty
    // rather than unset; name must outlive the object because only the pointer is stored.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class IniControlTest : public ::testing::Test {
protected:
    void SetUp() override { ini_.INIFilename = dir_.filePath("glyphveil.ini"); }
    void Write(const QByteArray& bytes) { Put(ini_.INIFilename, bytes); }
    QTemporaryDir dir_;
    cIniControl ini_;
};

// The fixture's file exists with a value, yet the nameless control neither reads it nor creates
// any other file in the folder.
TEST_F(IniControlTest, WithoutAFileNameNothingIsReadOrWritten) {
    cIniControl none;
    Write("[Setting.Main]\nLanguage=1\n");
    EXPECT_EQ(none.ReadINI("Setting.Main", "Language", "0"), "");
    EXPECT_FALSE(none.WriteINI("Setting.Main", "Language", "1"));
    EXPECT_FALSE(none.WriteBool("Setting.Main", "Language", true));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"glyphveil.ini"});
}

TEST_F(IniControlTest, MissingFileSectionOrKeyGivesTheReadersDefault) {
    EXPECT_EQ(ini_.ReadINI("Setting.Menu", "NoShowMenu", "1"), "1");
    EXPECT_EQ(ini_.ReadInt("Setting.Main", "EncodeType", 3), 3);
    EXPECT_TRUE(ini_.ReadBool("Setting.Agent", "Enabled", true));
    Write("[Setting.Main]\nLanguage=1\n");
    EXPECT_EQ(ini_.ReadINI("Setting.Menu", "NoShowMenu", "0"), "0");
    EXPECT_EQ(ini_.ReadINI("Setting.Main", "UseHexCode", "1"), "1");
}

// The key exists with nothing after the equals sign, so the reader returns that empty value
// instead of its default.
TEST_F(IniControlTest, NamesIgnoreCaseAndAnEmptyValueIsNotTheDefault) {
    Write("[setting.main]\nlanguage=1\nUseFontName=\n");
    EXPECT_EQ(ini_.ReadINI("Setting.Main", "Language", "0"), "1");
    EXPECT_EQ(ini_.ReadINI("Setting.Main", "UseFontName", "MS UI Gothic"), "");
}

// The existing key keeps its lower-case spelling, the comment, the unknown key and the blank line
// stay in place, and the new section is appended after the last line.
TEST_F(IniControlTest, WritesKeepTheRestOfTheFile) {
    Write("; kept\n[Setting.Main]\nlanguage=0\nSomethingNew=x\n\n[Other]\na=1\n");
    ASSERT_TRUE(ini_.WriteInt("Setting.Main", "Language", 1));
    ASSERT_TRUE(ini_.WriteBool("Setting.Agent", "Enabled", false));
    ASSERT_TRUE(ini_.WriteBool("Setting.Agent", "AutoConvert", true));
    EXPECT_EQ(Contents(ini_.INIFilename),
              "; kept\n[Setting.Main]\nlanguage=1\nSomethingNew=x\n\n[Other]\na=1\n"
              "[Setting.Agent]\nEnabled=False\nAutoConvert=True\n");
}

TEST_F(IniControlTest, FirstWriteMakesMissingFolders) {
    ini_.INIFilename = dir_.filePath("config/glyphveil/glyphveil.ini");
    ASSERT_TRUE(ini_.WriteINI("Setting.Main", "EncodeType", "4"));
    EXPECT_EQ(ini_.ReadInt("Setting.Main", "EncodeType", 2), 4);
}

// Write leaves a regular file named glyphveil.ini, so the path below needs a folder where a file
// already stands.
TEST_F(IniControlTest, WriteIntoAFolderThatCannotExistFails) {
    Write("not a folder");
    ini_.INIFilename = dir_.filePath("glyphveil.ini/sub/x.ini");
    EXPECT_FALSE(ini_.WriteINI("Setting.Main", "EncodeType", "4"));
}

// A hand-edited value that isn't what the reader expects counts as its default.
TEST_F(IniControlTest, TypedReadersTakeTheirDefaultForValuesThatDontParse) {
    // By these rows ReadInt takes only a whole decimal that fits an int, while ReadBool also takes
    // any integer, nonzero meaning true, and true or false in any case.
    struct Row {
        const char* stored;
        std::optional<int> asInt;    // nullopt: the default
        std::optional<bool> asBool;  // nullopt: the default
    };
    const Row rows[] = {
        {"0", 0, false},
        {"1", 1, true},
        {"2", 2, true},
        {"-1", -1, true},
        {"00", 0, false},
        {"123456789012", std::nullopt, true},  // too large for an int, still not zero
        {"True", std::nullopt, true},
        {"false", std::nullopt, false},
        {"TRUE", std::nullopt, true},
        {"1.5", std::nullopt, std::nullopt},
        {"yes", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        Write(QByteArray("[S]\nk=") + row.stored + "\n");
        // Two defaults of opposite sign, so a reader that wrongly fell back to its default cannot
        // happen to match a parsed value such as 2 or -1.
        for (int def : {7, -7}) {
            EXPECT_EQ(ini_.ReadInt("S", "k", def), row.asInt.value_or(def)) << row.stored;
        }
        for (bool def : {false, true}) {
            EXPECT_EQ(ini_.ReadBool("S", "k", def), row.asBool.value_or(def)) << row.stored;
        }
    }
}

TEST_F(IniControlTest, LongValuesAreCutAt254Bytes) {
    // Each あ is 3 bytes, so the 254-byte limit keeps 84 whole characters (252 bytes), since an
    // 85th would need 255.
    const QString longValue = QString(100, u'あ');  // 300 bytes in UTF-8
    ASSERT_TRUE(ini_.WriteINI("S", "k", longValue));
    EXPECT_EQ(ini_.ReadINI("S", "k", ""), QString(84, u'あ'));
}

TEST(DefaultSettingsPath, PortableFileBesideTheProgramElseTheUsersConfigFolder) {
    QTemporaryDir program;
    QTemporaryDir home;
    // HOME points at a temporary folder so the fallback path below is known.
    ScopedEnv homeEnv("HOME", home.path().toLocal8Bit());
    const QString xdg = home.filePath("xdg");
    {
        ScopedEnv env("XDG_CONFIG_HOME", xdg.toLocal8Bit());
        EXPECT_EQ(DefaultSettingsPath(program.path(), "glyphveil"),
                  xdg + "/glyphveil/glyphveil.ini");
    }
    // An empty value and a relative path are both ignored, and the path falls back to
    // HOME/.config.
    for (const QByteArray& unusable : {QByteArray(), QByteArray("relative/dir")}) {
        ScopedEnv env("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(DefaultSettingsPath(program.path(), "glyphveil"),
                  home.path() + "/.config/glyphveil/glyphveil.ini");
    }
    // A folder of that name is not a settings file.
    ASSERT_TRUE(QDir(program.path()).mkdir("glyphveil.ini"));
    EXPECT_NE(DefaultSettingsPath(program.path(), "glyphveil"), program.filePath("glyphveil.ini"));
    ASSERT_TRUE(QDir(program.path()).rmdir("glyphveil.ini"));

    // An empty regular file beside the program is enough to select it, and a trailing slash on the
    // program folder gives the same path.
    Put(program.filePath("glyphveil.ini"), "");
    EXPECT_EQ(DefaultSettingsPath(program.path(), "glyphveil"), program.filePath("glyphveil.ini"));
    EXPECT_EQ(DefaultSettingsPath(program.path() + "/", "glyphveil"),
              program.filePath("glyphveil.ini"));
}

// ---- Two processes at once -------------------------------------------------
//
// The test binary runs itself twice as the writers: the disabled test below
// does the writing when the environment names a file.

constexpr int kKeysPerWriter = 1000;
// The parent passes the shared file path and each writer's key prefix to the child through these
// variables.
constexpr char kChildFileVar[] = "GLYPHVEIL_TEST_WRITER_FILE";
constexpr char kChildPrefixVar[] = "GLYPHVEIL_TEST_WRITER_PREFIX";
const char* const kSection = "Setting.Test";

QString ValueFor(const QString& key) { return "v" + key; }

// The DISABLED_ prefix keeps this out of normal runs; as a child it writes 1000 keys, one WriteINI
// call each, so each call must merge with the other writer's changes.
TEST(SettingsFileConcurrency, DISABLED_Writer) {
    const QString path = qEnvironmentVariable(kChildFileVar);
    const QString prefix = qEnvironmentVariable(kChildPrefixVar);
    if (path.isEmpty()) GTEST_SKIP() << "runs only as a child of TwoWritersLoseNoKey";
    cIniControl ini;
    ini.INIFilename = path;
    for (int i = 0; i < kKeysPerWriter; ++i) {
        const QString key = prefix + QString::number(i);
        ASSERT_TRUE(ini.WriteINI(kSection, key, ValueFor(key))) << key.toStdString();
    }
}

// The file as the writers leave it at any moment: UTF-8, whole lines, only
// our section and key lines. Returns the keys, or nullopt when it is torn.
std::optional<QSet<QString>> ParseSnapshot(const QByteArray& bytes, QString* fault) {
    // Records why the snapshot is torn and yields nullopt, so each check below can return through
    // it.
    auto torn = [fault](const QString& why) -> std::optional<QSet<QString>> {
        *fault = why;
        return std::nullopt;
    };
    // No file yet, or nothing written yet, counts as a whole file with no keys.
    if (bytes.isEmpty()) return QSet<QString>{};
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 replaces invalid sequences, so re-encoding differs from the bytes when a multi-byte
    // character was cut.
    if (text.toUtf8() != bytes) return torn("not UTF-8");
    if (!bytes.endsWith('\n')) return torn("last line cut");
    // The backreference requires the value to be v followed by that same key, e.g. a17=va17, so a
    // line joined from two writes fails.
    static const QRegularExpression keyLine("^([ab]\\d+)=v\\1$");
    QSet<QString> keys;
    const QStringList lines = text.chopped(1).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The section header is accepted only as the first line; anywhere else it counts as a bad
        // line.
        if (i == 0 && lines[i] == "[" + QString(kSection) + "]") continue;
        auto match = keyLine.match(lines[i]);
        if (!match.hasMatch()) return torn("bad line: " + lines[i]);
        if (keys.contains(match.captured(1))) return torn("key twice: " + match.captured(1));
        keys.insert(match.captured(1));
    }
    return keys;
}

TEST(SettingsFileConcurrency, TwoWritersLoseNoKey) {
    // Reading the binary through /proc ties this test to Linux; elsewhere it is skipped.
    const QString self = QFileInfo("/proc/self/exe").canonicalFilePath();
    if (self.isEmpty()) GTEST_SKIP() << "needs /proc/self/exe to run itself";
    QTemporaryDir dir;
    const QString path = dir.filePath("glyphveil.ini");

    QProcess writers[2];
    const char* prefixes[2] = {"a", "b"};
    for (int w = 0; w < 2; ++w) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildFileVar, path);
        env.insert(kChildPrefixVar, prefixes[w]);
        writers[w].setProcessEnvironment(env);
        writers[w].setProcessChannelMode(QProcess::MergedChannels);
        // Without --gtest_also_run_disabled_tests the filter would select the DISABLED_ writer and
        // then run nothing.
        writers[w].start(self, {"--gtest_filter=SettingsFileConcurrency.DISABLED_Writer",
                                "--gtest_also_run_disabled_tests"});
    }
    for (QProcess& p : writers) ASSERT_TRUE(p.waitForStarted());

    // Read all along while they write: every snapshot is whole and holds at
    // least the keys of the one before.
    int snapshots = 0;
    QSet<QString> seen;
    QElapsedTimer clock;
    clock.start();
    auto running = [&] {
        return writers[0].state() != QProcess::NotRunning ||
               writers[1].state() != QProcess::NotRunning;
    };
    // The 300-second cap ends the loop even if a writer hangs.
    while (running() && clock.elapsed() < 300'000) {
        QString fault;
        auto keys = ParseSnapshot(Contents(path), &fault);
        ASSERT_TRUE(keys) << "snapshot " << snapshots << ": " << fault.toStdString();
        // A writer that rewrote the file from a stale copy would drop keys the other had already
        // stored, which this superset check catches.
        ASSERT_TRUE(keys->contains(seen)) << "a key went missing at snapshot " << snapshots;
        seen = *keys;
        ++snapshots;
        // Waits at most 2 ms per writer, pacing the reads and letting QProcess notice that a child
        // has exited.
        for (QProcess& p : writers) p.waitForFinished(2);
    }
    for (QProcess& p : writers) {
        if (p.state() != QProcess::NotRunning) p.waitForFinished(10'000);
        ASSERT_EQ(p.state(), QProcess::NotRunning) << "writer hangs";
        // MergedChannels makes this hold the child's whole gtest report, which the checks below
        // search.
        const QByteArray output = p.readAll();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), 0) << output.toStdString();
        // Guards against a filter that matched nothing.
        ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }

    QString fault;
    auto keys = ParseSnapshot(Contents(path), &fault);
    ASSERT_TRUE(keys) << fault.toStdString();
    // Both writers' 1000 keys each must be present exactly once, 2000 in all.
    EXPECT_EQ(keys->size(), 2 * kKeysPerWriter);
    cIniControl ini;
    ini.INIFilename = path;
    for (const char* prefix : prefixes)
        for (int i = 0; i < kKeysPerWriter; ++i) {
            const QString key = prefix + QString::number(i);
            ASSERT_EQ(ini.ReadINI(kSection, key, ""), ValueFor(key));
        }
    EXPECT_GT(snapshots, 1);
    // Hidden is included so that a leftover temporary or lock file beside the settings file would
    // also fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"glyphveil.ini"});
}

}  // namespace
}  // namespace glyphveil
