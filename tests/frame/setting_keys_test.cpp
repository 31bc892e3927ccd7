// SPDX-License-Identifier: MIT
#include "frame/setting_keys.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "frame/ini_control.h"

namespace glyphveil {
namespace {

// The settings object points at a file in a temporary folder that is created only by Store. Tests
// that never call Store therefore read from a missing file.
class SettingKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settings_.INIFilename = dir_.filePath(QStringLiteral("glyphveil.ini"));
    }
    // The whole file is replaced with the raw bytes, so each call starts from exactly the text
    // given.
    void Store(const QByteArray& text) {
        QFile f(settings_.INIFilename);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir_;
    cIniControl settings_;
};

// The default depends on the reader as well as the key. For example, UseHexCode gives 0 to the
// main window but 1 to the risk checker.
TEST_F(SettingKeysTest, MissingFileGivesEachReaderItsOwnDefault) {
    struct Case {
        SettingKey key;
        SettingReader reader;
        int expected;
    } cases[] = {
        {SettingKey::EncodeType, SettingReader::MainWindow, 2},
        {SettingKey::EncodeType, SettingReader::BatchFix, 2},
        {SettingKey::EncodeType, SettingReader::SettingsDialog, 2},
        // The agent's own output keys: one default for the agent and the
        // dialog that shows them.
        {SettingKey::AgentEncodeType, SettingReader::Agent, 3},
        {SettingKey::AgentEncodeType, SettingReader::SettingsDialog, 3},
        {SettingKey::AgentUseHexCode, SettingReader::Agent, 1},
        {SettingKey::AgentUseHexCode, SettingReader::SettingsDialog, 1},
        {SettingKey::AgentConvertTwoByteWord, SettingReader::Agent, 1},
        {SettingKey::UseHexCode, SettingReader::MainWindow, 0},
        {SettingKey::UseHexCode, SettingReader::RiskChecker, 1},
        {SettingKey::NoShowMenu, SettingReader::StartUp, 0},
        {SettingKey::NoShowMenu, SettingReader::Launcher, 0},
        {SettingKey::ConvertTwoByteWord, SettingReader::MainWindow, 1},
        {SettingKey::MakeTagAutoEncoding, SettingReader::MainWindow, 1},
        {SettingKey::AgentEnabled, SettingReader::Agent, 1},
        {SettingKey::AgentAutoConvert, SettingReader::Agent, 0},
        {SettingKey::Language, SettingReader::StartUp, 0},
    };
    // NameOf labels a failure with the key's name.
    for (const Case& c : cases)
        EXPECT_EQ(ReadNumber(settings_, c.key, c.reader), c.expected)
            << NameOf(c.key).toStdString();
}

// One reading of a stored value for every reader: what the main window would
// refuse, the batch fix refuses too.
TEST_F(SettingKeysTest, ValuesThatDontParseOrFitGiveTheDefault) {
    // One stored text is read three ways. The main window and the batch fix fall back to 2 and the
    // agent falls back to 3. Only 4, 5 and 6 are kept here; every other listed text, whether out
    // of range, negative, quoted, empty or fractional, gives the reader's default.
    struct Case {
        const char* stored;
        int main;   // main window
        int agent;  // clipboard agent
    } cases[] = {
        {"4", 4, 4},  {"5", 5, 5},     {"6", 6, 6}, {"7", 2, 3},   {"9", 2, 3},
        {"-1", 2, 3}, {"\"0\"", 2, 3}, {"", 2, 3},  {"1.5", 2, 3},
    };
    for (const Case& c : cases) {
        // The plain key lives in Setting.Main and the agent's key in Setting.Agent, both under the
        // entry name EncodeType, so one value tests both.
        Store(QByteArray("[Setting.Main]\nEncodeType=") + c.stored +
              "\n[Setting.Agent]\nEncodeType=" + c.stored + "\n");
        EXPECT_EQ(ReadNumber(settings_, SettingKey::EncodeType, SettingReader::MainWindow), c.main)
            << c.stored;
        EXPECT_EQ(ReadNumber(settings_, SettingKey::EncodeType, SettingReader::BatchFix), c.main)
            << c.stored;
        EXPECT_EQ(ReadNumber(settings_, SettingKey::AgentEncodeType, SettingReader::Agent), c.agent)
            << c.stored;
    }
}

// The section and entry are stored in lower case. The "0" and "false" rows differ from this key's
// default of 1, so they prove that the lookup ignores case. Only "0" and "false" read as off;
// "True", "5" and "x" all read as on.
TEST_F(SettingKeysTest, CheckBoxKeysReadAsFlagsTheSameWay) {
    struct Case {
        const char* stored;
        bool expected;
    } cases[] = {{"0", false},     {"1", true}, {"True", true},
                 {"false", false}, {"5", true}, {"x", true}};
    for (const Case& c : cases) {
        Store(QByteArray("[setting.agent]\nconverttwobyteword=") + c.stored + "\n");
        EXPECT_EQ(ReadFlag(settings_, SettingKey::AgentConvertTwoByteWord, SettingReader::Agent),
                  c.expected)
            << c.stored;
    }
}

// Each key has its own written form. A number is written in decimal, and the two flag keys write
// "1" and "True" respectively. Text keeps its inner space through a write and a read.
TEST_F(SettingKeysTest, WritesUseEachKeysForm) {
    ASSERT_TRUE(WriteNumber(settings_, SettingKey::EncodeType, 3));
    ASSERT_TRUE(WriteFlag(settings_, SettingKey::InsertBRTag, true));
    ASSERT_TRUE(WriteFlag(settings_, SettingKey::AgentAutoConvert, true));
    ASSERT_TRUE(WriteText(settings_, SettingKey::UseFontName, QStringLiteral("VL PGothic")));
    // The empty default makes a missing entry show up as a mismatch.
    EXPECT_EQ(settings_.ReadINI("Setting.Main", "EncodeType", {}), "3");
    EXPECT_EQ(settings_.ReadINI("Setting.Main", "InsertBRTag", {}), "1");
    EXPECT_EQ(settings_.ReadINI("Setting.Agent", "AutoConvert", {}), "True");
    EXPECT_EQ(ReadText(settings_, SettingKey::UseFontName, SettingReader::FontChoice),
              "VL PGothic");
}

}  // namespace
}  // namespace glyphveil
