// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "platform/core/profile_file.h"

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace glyphveil {
using namespace Qt::StringLiterals;
namespace {

using profile_text::CutValue;
using profile_text::CutValueBytes;
using profile_text::Lookup;
using profile_text::WithValue;

// ---- Reading ---------------------------------------------------------------

struct LookupCase {
    const char* name;
    QString file;
    QString section;
    QString key;
    // std::nullopt means the key is absent. An empty QString means the key is present with an
    // empty value, and the "present empty value" case needs the two told apart.
    std::optional<QString> expected;
};

class LookupTest : public ::testing::TestWithParam<LookupCase> {};

// The descriptive name is streamed with each failure because the generated test names carry only
// an index.
TEST_P(LookupTest, FindsTheValueWindowsWould) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(Lookup(c.file, c.section, c.key), c.expected) << c.name;
}

// Each case is named "case" plus its index because gtest parameter names may hold only letters,
// digits and underscores, and the descriptive names hold spaces and quotes. In "first of two equal
// sections wins", [s] matches "S" too, yet b=3 there is expected absent: only the first matching
// section is searched.
INSTANTIATE_TEST_SUITE_P(
    ProfileText, LookupTest,
    ::testing::Values(
        LookupCase{"names ignore ASCII case", "[setting.main]\nlanguage=1\n", "Setting.Main",
                   "Language", u"1"_s},
        LookupCase{"present empty value is empty, not absent", "[S]\nk=\n", "S", "k", u""_s},
        LookupCase{"missing key", "[S]\nother=1\n", "S", "k", std::nullopt},
        LookupCase{"missing section", "[T]\nk=1\n", "S", "k", std::nullopt},
        LookupCase{"empty file", "", "S", "k", std::nullopt},
        LookupCase{"blanks around names and values", "  [ S ]  \n\t k \t=  v w \t\n", "S", "k",
                   u"v w"_s},
        LookupCase{"ideographic space is part of the value", u"[S]\nk=\u3000v\u3000\n"_s, "S", "k",
                   u"\u3000v\u3000"_s},
        LookupCase{"first of two equal sections wins", "[S]\na=1\n[s]\na=2\nb=3\n", "S", "b",
                   std::nullopt},
        LookupCase{"first of two equal keys wins", "[S]\na=1\nA=2\n", "S", "a", u"1"_s},
        LookupCase{"key of the next section is not ours", "[S]\n[T]\nk=1\n", "S", "k",
                   std::nullopt},
        LookupCase{"comment line is not a key", "[S]\n;k=1\n", "S", "k", std::nullopt},
        LookupCase{"keys before any section are not read", "k=1\n[S]\n", "S", "k", std::nullopt},
        LookupCase{"value may hold '='", "[S]\nk=a=b\n", "S", "k", u"a=b"_s},
        LookupCase{"CR LF line ends", "[S]\r\nk=v\r\n", "S", "k", u"v"_s},
        LookupCase{"byte-order mark before the first section", u"\uFEFF[S]\nk=v"_s, "S", "k",
                   u"v"_s},
        LookupCase{"section line without ']'", "[S\nk=v\n", "S", "k", u"v"_s},
        LookupCase{"Japanese names and values", u"[設定]\n言語=日本語\n"_s, u"設定"_s, u"言語"_s,
                   u"日本語"_s}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- Writing ---------------------------------------------------------------

struct WriteCase {
    const char* name;
    // The whole text before and after is compared, so a stray change to any other line, line end
    // or byte-order mark fails the case.
    QString before;
    QString section;
    QString key;
    QString value;
    QString after;
};

class WithValueTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WithValueTest, ChangesOnlyTheOneLine) {
    const WriteCase& c = GetParam();
    // WithValue returns new text instead of writing a file. A refused value, such as one holding a
    // line break, is expected to return the input unchanged.
    EXPECT_EQ(WithValue(c.before, c.section, c.key, c.value), c.after) << c.name;
}

// The cases show that the section is matched ignoring case ("a" finds [A]), and that the existing
// key keeps its spelling. A new key goes after the last key of its section, before a blank line or
// comment. A file ending in a bare CR is finished as CR LF.
INSTANTIATE_TEST_SUITE_P(
    ProfileText, WithValueTest,
    ::testing::Values(
        WriteCase{"new file", "", "S", "k", "v", "[S]\nk=v\n"},
        WriteCase{"existing key keeps its spelling, everything else stays",
                  "; my notes\n[setting.main]\nLANGUAGE=0\nUnknown=x\n\n[B]\ny=1\n", "Setting.Main",
                  "Language", "1",
                  "; my notes\n[setting.main]\nLANGUAGE=1\nUnknown=x\n\n[B]\ny=1\n"},
        WriteCase{"new key at the end of its section, before the blank separator",
                  "[A]\na=1\n\n[B]\nb=1\n", "a", "c", "3", "[A]\na=1\nc=3\n\n[B]\nb=1\n"},
        WriteCase{"new key after the header of an empty section", "[A]\n; note\n[B]\n", "A", "k",
                  "v", "[A]\nk=v\n; note\n[B]\n"},
        WriteCase{"new section at the end of a file without a final line end", "[A]\na=1", "B", "b",
                  "2", "[A]\na=1\n[B]\nb=2\n"},
        WriteCase{"CR LF files stay CR LF", "[A]\r\na=1\r\n", "A", "b", "2",
                  "[A]\r\na=1\r\nb=2\r\n"},
        WriteCase{"a CR ending the file is completed, not left in the value", "[A]\r\na=1\r", "A",
                  "b", "2", "[A]\r\na=1\r\nb=2\r\n"},
        WriteCase{"indentation kept, blanks around '=' dropped", "[A]\n  a = 1 \n", "A", "a", "2",
                  "[A]\n  a=2\n"},
        WriteCase{"only the first of two equal sections changes", "[A]\na=1\n[A]\na=1\n", "A", "a",
                  "2", "[A]\na=2\n[A]\na=1\n"},
        WriteCase{"a leading byte-order mark stays", u"\uFEFF[A]\n"_s, "A", "a", "1",
                  u"\uFEFF[A]\na=1\n"_s},
        WriteCase{"same value writes the same text", "[A]\na=1\n", "A", "a", "1", "[A]\na=1\n"},
        WriteCase{"a line break in the value is refused", "[A]\na=1\n", "A", "a", "2\n[B]",
                  "[A]\na=1\n"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Each refused triple holds one character that would change how the written line parses back.
// These are a CR or LF anywhere, ']' ending a section name, '=' inside a key, and a key starting
// with ';' or with '[' after blanks.
TEST(ProfileText, RefusesNamesAndValuesThatWouldReadBackAsSomethingElse) {
    struct Refused {
        QString section, key, value;
    };
    const Refused refused[] = {
        {"S\r", "k", "v"}, {"S", "k\n", "v"}, {"S", "k", "v\r\nw=1"}, {"S]", "k", "v"},
        {"S", "k=1", "v"}, {"S", ";k", "v"},  {"S", " [k", "v"},
    };
    // Every refusal must also fill in a non-empty reason through the why pointer.
    for (const Refused& r : refused) {
        QString why;
        EXPECT_FALSE(profile_text::IsWritable(r.section, r.key, r.value, &why))
            << r.section.toStdString() << "/" << r.key.toStdString();
        EXPECT_FALSE(why.isEmpty());
    }
    // The same characters pass where they cannot end a section name or start a key: '[' inside a
    // section, ';' and brackets after a key's first character, and anything but line breaks in a
    // value. The reason pointer is left out here.
    EXPECT_TRUE(profile_text::IsWritable(u"設定.[x"_s, u"k;[]"_s, u"=;[]"_s));
}

// ---- The 254-byte limit ----------------------------------------------------

TEST(ProfileText, CutsValuesAt254BytesOnACharacterBoundary) {
    const QString a3 = u"あ"_s;             // 3 bytes in UTF-8
    const QString emoji = u"\U0001F600"_s;  // 4 bytes, two UTF-16 units
    // keptUnits counts UTF-16 units, not bytes, since the expected string is
    // value.left(keptUnits).
    struct Cut {
        QString value;
        qsizetype keptUnits;
    };
    // Worked numbers: 253 'x' plus あ would be 256 bytes, so あ goes and 253 units stay. 85 あ make
    // 255 bytes, so one goes, leaving 84 units (252 bytes).
    const Cut cases[] = {
        {QString(254, u'x'), 254},          {QString(255, u'x'), 254},
        {QString(251, u'x') + a3, 252},  // ends exactly at 254 bytes
        {QString(252, u'x') + a3, 252},  // would end at 255: the character goes
        {QString(253, u'x') + a3, 253},     {QString(250, u'x') + emoji, 252},  // 254 bytes
        {QString(251, u'x') + emoji, 251},   // a surrogate pair is never split
        {QString(84, u'あ') + u"xx"_s, 86},  // 252 + 2 bytes
        {QString(85, u'あ'), 84},
    };
    // Each case checks three things: the cut string, that it fits in 254 bytes, and that the
    // byte-level cut agrees with it.
    for (const Cut& c : cases) {
        const QString cut = CutValue(c.value);
        EXPECT_EQ(cut, c.value.left(c.keptUnits)) << c.value.size();
        EXPECT_LE(cut.toUtf8().size(), 254);
        // The byte version cuts the same place.
        EXPECT_EQ(CutValueBytes(c.value.toUtf8()), cut.toUtf8());
    }
    // Bytes that aren't UTF-8 are cut as single bytes.
    EXPECT_EQ(CutValueBytes(QByteArray(300, '\x80')).size(), 254);
}

TEST(ProfileText, LongValuesAreCutOnReadAndOnWrite) {
    // 100 あ at 3 bytes each is 300 bytes. 85 would still be 255, so the longest prefix that fits
    // is 84 (252 bytes).
    const QString longValue = QString(100, u'あ');  // 300 bytes
    const QString cut = QString(84, u'あ');         // 252 bytes
    // The cut applies when a value is read from text as well as when one is written below.
    EXPECT_EQ(Lookup("[S]\nk=" + longValue + "\n", "S", "k"), cut);
    EXPECT_EQ(WithValue("", "S", "k", longValue), "[S]\nk=" + cut + "\n");
}

// ---- The file --------------------------------------------------------------

class ProfileFileTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory, which QTemporaryDir removes when the fixture is
    // destroyed.
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    // A file that cannot be opened yields an empty array, so a missing file and an empty one look
    // the same here.
    static QByteArray Contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opening WriteOnly truncates any existing file, so the given bytes become its whole content.
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QTemporaryDir dir_;
};

TEST_F(ProfileFileTest, MissingFileReadsAbsentAndTheFirstWriteCreatesIt) {
    ProfileFile file(PathOf("app.ini"));
    EXPECT_EQ(file.Read("Setting.Main", "Language"), std::nullopt);
    QString error;
    ASSERT_TRUE(file.Write("Setting.Main", "Language", "1", &error)) << error.toStdString();
    // The second write spells the section in lower case. It must land in the same section, and the
    // file keeps the spelling from the first write.
    ASSERT_TRUE(file.Write("setting.main", "EncodeType", "2", &error)) << error.toStdString();
    EXPECT_EQ(file.Read("SETTING.MAIN", "language"), u"1"_s);
    EXPECT_EQ(Contents(file.Path()), "[Setting.Main]\nLanguage=1\nEncodeType=2\n");
    // Neither the temporary file nor the lock is left behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"app.ini"});
}

TEST_F(ProfileFileTest, BytesOfOtherLinesSurviveAWrite) {
    // A file brought over from Windows: mark, CR LF, and a Shift_JIS comment.
    const QByteArray before = "\xEF\xBB\xBF; \x93\xFA\x96\x7B\x8C\xEA\r\n[Setting.Main]\r\nA=1\r\n";
    // The comment bytes are not valid UTF-8, so they can survive only if untouched lines are
    // copied as bytes.
    Put(PathOf("app.ini"), before);
    ProfileFile file(PathOf("app.ini"));
    ASSERT_TRUE(file.Write("Setting.Main", "B", u"日本"_s));
    // Only one line is added: the value in UTF-8, ended with CR LF to match the file. The mark,
    // comment and other lines come back byte for byte.
    EXPECT_EQ(Contents(file.Path()), before + QByteArray("B=\xE6\x97\xA5\xE6\x9C\xAC\r\n"));
    EXPECT_EQ(file.Read("Setting.Main", "A"), u"1"_s);
}

TEST_F(ProfileFileTest, RefusedWriteLeavesTheFileAlone) {
    Put(PathOf("app.ini"), "[S]\nk=1\n");
    ProfileFile file(PathOf("app.ini"));
    QString error;
    // The value holds a line break that would add a [T] section, so Write must fail, explain why
    // and leave the bytes on disk as they were.
    EXPECT_FALSE(file.Write("S", "k", "2\n[T]", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(file.Path()), "[S]\nk=1\n");
}

#ifdef Q_OS_UNIX
TEST_F(ProfileFileTest, WriteKeepsPermissionBitsAndWritesThroughALink) {
    const QString target = PathOf("real.ini");
    Put(target, "[S]\nk=1\n");
    // rw-r-----: permissions other than the default, so keeping them is observable.
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, perms));
    ASSERT_TRUE(QFile::link(target, PathOf("link.ini")));

    // The write goes through the link. Afterwards the link must still be a link, with the new text
    // in its target.
    ASSERT_TRUE(ProfileFile(PathOf("link.ini")).Write("S", "k", "2"));
    EXPECT_TRUE(QFileInfo(PathOf("link.ini")).isSymLink());
    EXPECT_EQ(Contents(target), "[S]\nk=2\n");
    // The mask keeps the owner, group and other bits (0x7000, 0x0070, 0x0007) and drops Qt's
    // 0x0700 user bits. Those describe the current user rather than the file.
    EXPECT_EQ(QFile::permissions(target) & 0x7077, perms & 0x7077);
}

TEST_F(ProfileFileTest, UnreadableFileIsNeverReplaced) {
    const QString path = PathOf("app.ini");
    Put(path, "[S]\nk=1\n");
    // Write-only: the file cannot be read, so its other lines could not be kept by a rewrite.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // A process with root rights can read the file anyway, so the test would prove nothing and is
    // skipped.
    if (QFile f(path); f.open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with root rights";
    QString error;
    EXPECT_FALSE(ProfileFile(path).Write("S", "j", "2", &error));
    EXPECT_FALSE(error.isEmpty());
    // Read permission is given back only so Contents can check that the file was not replaced.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(Contents(path), "[S]\nk=1\n");
}

TEST_F(ProfileFileTest, LockLeftByACrashedProcessDoesNotBlock) {
    const QString path = PathOf("app.ini");
    // A child process stands in for another program that held the lock when it crashed.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Take the lock and die without releasing it.
        QLockFile lock(path + ".lock");
        // _exit skips destructors, so QLockFile never unlocks and the lock file stays on disk with
        // a process id that no longer runs.
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have exited 0, meaning it got the lock, and the lock file must still exist,
    // or the test would not cover a stale lock.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(path + ".lock"));

    QString error;
    // The write must succeed despite the left-over lock instead of waiting or failing.
    EXPECT_TRUE(ProfileFile(path).Write("S", "k", "1", &error)) << error.toStdString();
    EXPECT_EQ(Contents(path), "[S]\nk=1\n");
}
#endif

}  // namespace
}  // namespace glyphveil
