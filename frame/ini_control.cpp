// SPDX-License-Identifier: MIT
#include "frame/ini_control.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "platform/core/profile_file.h"

namespace glyphveil {
namespace {

// A whole number, optionally signed, in decimal: what the program writes.
// Anything else (a hand-edited "1.5", "yes", an empty value) is not a number.
std::optional<int> ParseInt(const QString& text) {
    // toInt with base 10 refuses "1.5", "yes", an empty text and any value outside int's range;
    // each of these gives nullopt.
    bool ok = false;
    int value = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

// Zero or not, for a number of any length ("-1", "00", "123456789012").
std::optional<bool> ParseNumberAsBool(const QString& text) {
    qsizetype i = 0;
    // At most one sign is allowed. A text that is empty or holds only a sign is no number.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (i == text.size()) return std::nullopt;
    bool nonZero = false;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        if (text[i] != u'0') nonZero = true;
    }
    // For example, "-00" gives false, and "123456789012" gives true although it would overflow
    // int.
    return nonZero;
}

}  // namespace

QString cIniControl::ReadINI(const QString& Section, const QString& Entry,
                             const QString& Default) const {
    // Without a file name, the result is an empty text, not Default. ReadInt and ReadBool then
    // fall back to their own defaults, because an empty text parses as neither.
    if (INIFilename.isEmpty()) return QString();
    // An entry that is missing from the file yields Default.
    return ProfileFile(INIFilename).Read(Section, Entry).value_or(Default);
}

bool cIniControl::WriteINI(const QString& Section, const QString& Entry,
                           const QString& WriteData) const {
    if (INIFilename.isEmpty()) return false;
    // The per-user settings folder doesn't exist before the first write.
    QDir().mkpath(QFileInfo(INIFilename).absolutePath());
    return ProfileFile(INIFilename).Write(Section, Entry, WriteData);
}

int cIniControl::ReadInt(const QString& Section, const QString& Entry, int Default) const {
    // Default is passed as text, so a missing entry parses back to Default. An entry that is
    // present but no number also ends at Default.
    return ParseInt(ReadINI(Section, Entry, QString::number(Default))).value_or(Default);
}

bool cIniControl::ReadBool(const QString& Section, const QString& Entry, bool Default) const {
    const QString text =
        ReadINI(Section, Entry, Default ? QStringLiteral("True") : QStringLiteral("False"));
    // "True" and "False" are checked first, in any case. After them a number counts: "0" is false,
    // and "1" or "-1" is true. Anything else gives Default.
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    return ParseNumberAsBool(text).value_or(Default);
}

bool cIniControl::WriteInt(const QString& Section, const QString& Entry, int value) const {
    return WriteINI(Section, Entry, QString::number(value));
}

bool cIniControl::WriteBool(const QString& Section, const QString& Entry, bool value) const {
    return WriteINI(Section, Entry, value ? QStringLiteral("True") : QStringLiteral("False"));
}

cIniControl& Settings() {
    // A single object is shared by every caller; it is constructed on the first call.
    static cIniControl settings;
    return settings;
}

QString DefaultSettingsPath(const QString& programFolder, const QString& executableBaseName) {
    const QString fileName = executableBaseName + QStringLiteral(".ini");
    QString folder = programFolder;
    if (!folder.endsWith(u'/')) folder += u'/';
    const QString portable = folder + fileName;
    // A settings file beside the executable (a portable copy) wins over the per-user one.
    if (QFileInfo(portable).isFile()) return portable;

    // XDG Base Directory rules: an unset, empty or relative XDG_CONFIG_HOME
    // means ~/.config.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    // cleanPath folds duplicate slashes. For example, XDG_CONFIG_HOME "/home/u/cfg/" gives
    // "/home/u/cfg/glyphveil/<name>.ini".
    return QDir::cleanPath(configHome + QStringLiteral("/glyphveil/") + fileName);
}

}  // namespace glyphveil
