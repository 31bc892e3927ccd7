// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstddef>

namespace glyphveil {

class cIniControl;

// Every key of the settings file, in one place. Readers and writers name a
// key and who is reading; the table gives the section, the name, the type,
// the allowed range and that reader's default (readers of one key don't all
// share a default: the agent converts with other options than the main
// window). A stored value that doesn't parse, or lies outside the range,
// reads as the reader's default, so every reader sees one meaning.
enum class SettingKey {
    Language,             // Setting.Main: 0 Japanese, any other number English
    NoConvertHTMLTag,     // Setting.Main: main window check box, 0/1
    ConvertINQuotes,      // Setting.Main: main window check box, 0/1
    InsertBRTag,          // Setting.Main: main window check box, 0/1
    ConvertTwoByteWord,   // Setting.Main: 0/1 (the agent reads it as a Boolean)
    EncodeType,           // Setting.Main: default output type 0..6 (the lists show 0..4 and 6)
    UseHexCode,           // Setting.Main: default number form, list index 0..3
    RealTimeEncoding,     // Setting.Main: main window check box, 0/1
    MakeTagAutoEncoding,  // Setting.Main: check mark of the tag menu's last item
    ForcedUseSystemFont,  // Setting.Main: Boolean
    UseFontName,          // Setting.Main: text, empty for none
    ScriptWholeLink,      // Setting.Main: script fixes write whole mail links, Boolean
    NoShowMenu,           // Setting.Menu: 1 main window at start, else launcher
    AgentEnabled,         // Setting.Agent: Boolean
    AgentAutoConvert,     // Setting.Agent: Boolean
    // The agent's own output, apart from the main window's (which writes its
    // lists back whenever it closes): output type 0..4, number form 0..3,
    // double-byte characters converted 0/1. The settings dialog shows them.
    AgentEncodeType,          // Setting.Agent: EncodeType
    AgentUseHexCode,          // Setting.Agent: UseHexCode
    AgentConvertTwoByteWord,  // Setting.Agent: ConvertTwoByteWord
    Count,                    // not a key: how many there are
};

inline constexpr std::size_t kSettingKeyCount = static_cast<std::size_t>(SettingKey::Count);

// Who reads a key: each may have its own default.
enum class SettingReader {
    StartUp,
    MainWindow,
    Launcher,
    MailTagWizard,
    SettingsDialog,
    BatchFix,
    RiskChecker,
    Agent,
    FontChoice,
};

enum class SettingType { Number, Boolean, Text };

// One row of the registry: the key it describes, where it is stored, what it
// holds and the default every reader without a default of its own gets.
struct SettingInfo {
    SettingKey key;
    const char* section;
    const char* name;
    SettingType type;
    int minimum;  // Number only: the allowed range, both ends included
    int maximum;
    int commonDefault;  // a number, 0/1 for Booleans; Text keys default to empty
};

const SettingInfo& InfoOf(SettingKey key);
QString SectionOf(SettingKey key);
QString NameOf(SettingKey key);

// The default the reader passes for key (a number, 0/1 for Booleans). A
// reader the table doesn't list for the key gets the main window's default.
int DefaultNumber(SettingKey key, SettingReader reader);
QString DefaultText(SettingKey key, SettingReader reader);

// Typed reads through the table against settings (the process-wide object
// when omitted).
int ReadNumber(SettingKey key, SettingReader reader);
int ReadNumber(const cIniControl& settings, SettingKey key, SettingReader reader);
bool ReadFlag(SettingKey key, SettingReader reader);
bool ReadFlag(const cIniControl& settings, SettingKey key, SettingReader reader);
QString ReadText(SettingKey key, SettingReader reader);
QString ReadText(const cIniControl& settings, SettingKey key, SettingReader reader);

// Typed writes: numbers in decimal, Boolean keys as "True"/"False". False
// when the file can't be written.
bool WriteNumber(SettingKey key, int value);
bool WriteNumber(const cIniControl& settings, SettingKey key, int value);
bool WriteFlag(SettingKey key, bool value);
bool WriteFlag(const cIniControl& settings, SettingKey key, bool value);
bool WriteText(SettingKey key, const QString& value);
bool WriteText(const cIniControl& settings, SettingKey key, const QString& value);

}  // namespace glyphveil
