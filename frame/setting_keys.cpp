// SPDX-License-Identifier: MIT
#include "frame/setting_keys.h"

#include <iterator>
#include <climits>

#include "frame/ini_control.h"

namespace glyphveil {
namespace {

constexpr const char* kMain = setting::kMain;
constexpr const char* kMenu = setting::kMenu;
constexpr const char* kAgent = setting::kAgent;

// The registry: one row per key, in the key's order (checked below, so a key
// added without its row, or a row out of place, doesn't compile).
constexpr SettingInfo kInfos[] = {
    {SettingKey::Language, kMain, "Language", SettingType::Number, INT_MIN, INT_MAX, 0},
    {SettingKey::NoConvertHTMLTag, kMain, "NoConvertHTMLTag", SettingType::Number, 0, 1, 0},
    {SettingKey::ConvertINQuotes, kMain, "ConvertINQuotes", SettingType::Number, 0, 1, 0},
    {SettingKey::InsertBRTag, kMain, "InsertBRTag", SettingType::Number, 0, 1, 0},
    {SettingKey::ConvertTwoByteWord, kMain, "ConvertTwoByteWord", SettingType::Number, 0, 1, 1},
    {SettingKey::EncodeType, kMain, "EncodeType", SettingType::Number, 0, 6, 2},
    {SettingKey::UseHexCode, kMain, "UseHexCode", SettingType::Number, 0, 3, 0},
    {SettingKey::RealTimeEncoding, kMain, "RealTimeEncoding", SettingType::Number, 0, 1, 0},
    {SettingKey::MakeTagAutoEncoding, kMain, "MakeTag.AutoEncoding", SettingType::Boolean, 0, 1, 1},
    {SettingKey::ForcedUseSystemFont, kMain, "ForcedUseSystemFont", SettingType::Boolean, 0, 1, 0},
    {SettingKey::UseFontName, kMain, "UseFontName", SettingType::Text, 0, 0, 0},
    {SettingKey::ScriptWholeLink, kMain, "ScriptWholeLink", SettingType::Boolean, 0, 1, 1},
    // 1 only once the user ticked the launcher's box: a first start shows the launcher.
    {SettingKey::NoShowMenu, kMenu, "NoShowMenu", SettingType::Number, INT_MIN, INT_MAX, 0},
    {SettingKey::AgentEnabled, kAgent, "Enabled", SettingType::Boolean, 0, 1, 1},
    {SettingKey::AgentAutoConvert, kAgent, "AutoConvert", SettingType::Boolean, 0, 1, 0},
    // JavaScript: the clipboard agent writes what reference-decoding harvesters can't read.
    {SettingKey::AgentEncodeType, kAgent, "EncodeType", SettingType::Number, 0, 6, 3},
    // Decimal references with percent codes in links.
    {SettingKey::AgentUseHexCode, kAgent, "UseHexCode", SettingType::Number, 0, 3, 1},
    {SettingKey::AgentConvertTwoByteWord, kAgent, "ConvertTwoByteWord", SettingType::Number, 0, 1,
     1},
};

// Checked at compile time: each row's key, as an integer, must equal the row's index, so InfoOf
// can index kInfos directly by the key's value without searching.
constexpr bool RowsFollowKeyOrder() {
    for (std::size_t i = 0; i < std::size(kInfos); ++i)
        if (static_cast<std::size_t>(kInfos[i].key) != i) return false;
    return true;
}
// Together with the order check, an equal count means each key below Count has exactly one row, in
// its own place.
static_assert(std::size(kInfos) == kSettingKeyCount, "every setting key needs exactly one row");
static_assert(RowsFollowKeyOrder(), "the rows must follow the order of SettingKey");

// The readers whose default differs from the key's common default.
struct ReaderDefault {
    // The key and reader whose default this row replaces.
    SettingKey key;
    SettingReader reader;
    int value;
};

// Entries that override commonDefault for one key and one reader. For example, the risk checker
// reading UseHexCode gets 1, while every other reader falls back to the row's 0.
constexpr ReaderDefault kReaderDefaults[] = {
    {SettingKey::UseHexCode, SettingReader::RiskChecker, 1},
};

// Both ends are included. For a key whose range is INT_MIN..INT_MAX, such as Language or
// NoShowMenu, every int passes.
bool InRange(const SettingInfo& info, int value) {
    return value >= info.minimum && value <= info.maximum;
}

}  // namespace

// The key must be below Count: the enum value is used as the array index unchecked.
const SettingInfo& InfoOf(SettingKey key) { return kInfos[static_cast<size_t>(key)]; }
QString SectionOf(SettingKey key) { return QString::fromLatin1(InfoOf(key).section); }
QString NameOf(SettingKey key) { return QString::fromLatin1(InfoOf(key).name); }

// The first matching override wins; any other pair gets the row's commonDefault. (EncodeType,
// Agent) has no entry, so it reads 2.
int DefaultNumber(SettingKey key, SettingReader reader) {
    for (const ReaderDefault& d : kReaderDefaults)
        if (d.key == key && d.reader == reader) return d.value;
    return InfoOf(key).commonDefault;
}

// Every key and reader gets the empty string as its text default.
QString DefaultText(SettingKey, SettingReader) { return QString(); }

// Boolean keys are read through ReadBool and reported as 1 or 0. Number keys are read as an int,
// and a value outside the row's range is replaced by this reader's default. For example,
// EncodeType stored as 9 lies outside 0..6, so the main window gets 2.
int ReadNumber(const cIniControl& settings, SettingKey key, SettingReader reader) {
    const SettingInfo& info = InfoOf(key);
    const int fallback = DefaultNumber(key, reader);
    if (info.type == SettingType::Boolean)
        return settings.ReadBool(SectionOf(key), NameOf(key), fallback != 0) ? 1 : 0;
    const int value = settings.ReadInt(SectionOf(key), NameOf(key), fallback);
    return InRange(info, value) ? value : fallback;
}

// Number-typed keys also accept "True" or "False" in any case. Anything else goes through
// ReadNumber, so a stored 7 for ConvertTwoByteWord falls outside 0..1 and reads as its default 1,
// which is true.
bool ReadFlag(const cIniControl& settings, SettingKey key, SettingReader reader) {
    const SettingInfo& info = InfoOf(key);
    const bool fallback = DefaultNumber(key, reader) != 0;
    if (info.type == SettingType::Number) {
        // A check-box key stored as "0"/"1": one reading for every reader, so
        // a value the number readers refuse is the default here too.
        const QString text = settings.ReadINI(SectionOf(key), NameOf(key), QString());
        if (text.compare(u"True", Qt::CaseInsensitive) == 0) return true;
        if (text.compare(u"False", Qt::CaseInsensitive) == 0) return false;
        return ReadNumber(settings, key, reader) != 0;
    }
    // Boolean keys, and any key that is neither type, read through ReadBool with this reader's
    // default.
    return settings.ReadBool(SectionOf(key), NameOf(key), fallback);
}

QString ReadText(const cIniControl& settings, SettingKey key, SettingReader reader) {
    return settings.ReadINI(SectionOf(key), NameOf(key), DefaultText(key, reader));
}

// A Boolean key is stored in its Boolean form, any nonzero value as true. No range check is made
// on write.
bool WriteNumber(const cIniControl& settings, SettingKey key, int value) {
    if (InfoOf(key).type == SettingType::Boolean) return WriteFlag(settings, key, value != 0);
    return settings.WriteInt(SectionOf(key), NameOf(key), value);
}

// A Number-typed key gets 1 or 0, which lies inside a 0..1 range, so ReadNumber accepts it back.
bool WriteFlag(const cIniControl& settings, SettingKey key, bool value) {
    if (InfoOf(key).type == SettingType::Number)
        return settings.WriteInt(SectionOf(key), NameOf(key), value ? 1 : 0);
    return settings.WriteBool(SectionOf(key), NameOf(key), value);
}

// Written as given, with no check against the row's type.
bool WriteText(const cIniControl& settings, SettingKey key, const QString& value) {
    return settings.WriteINI(SectionOf(key), NameOf(key), value);
}

// These overloads run the same logic against the process-wide Settings() object.
int ReadNumber(SettingKey key, SettingReader reader) { return ReadNumber(Settings(), key, reader); }
bool ReadFlag(SettingKey key, SettingReader reader) { return ReadFlag(Settings(), key, reader); }
QString ReadText(SettingKey key, SettingReader reader) { return ReadText(Settings(), key, reader); }
bool WriteNumber(SettingKey key, int value) { return WriteNumber(Settings(), key, value); }
bool WriteFlag(SettingKey key, bool value) { return WriteFlag(Settings(), key, value); }
bool WriteText(SettingKey key, const QString& value) { return WriteText(Settings(), key, value); }

}  // namespace glyphveil
