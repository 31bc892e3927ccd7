// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <optional>

namespace glyphveil {

// An INI ("profile") file with the behaviour Windows programs rely on:
// [section] and key=value lines, names compared without regard to ASCII case,
// a missing file/section/key reads as absent, values cut at 254 bytes (UTF-8,
// at a character boundary). A write keeps every other line of the file
// (comments, unknown keys, order), is atomic, and is serialised between
// processes by a lock file beside it, so concurrent writers never lose keys.
class ProfileFile {
public:
    explicit ProfileFile(QString path);
    const QString& Path() const { return path_; }

    std::optional<QString> Read(const QString& section, const QString& key) const;
    bool Write(const QString& section, const QString& key, const QString& value,
               QString* error = nullptr);

private:
    QString path_;
};

// Pure text functions behind ProfileFile (also used by its tests and fuzzer).
namespace profile_text {
std::optional<QString> Lookup(const QString& fileText, const QString& section, const QString& key);
QString WithValue(const QString& fileText, const QString& section, const QString& key,
                  const QString& value);
QString CutValue(const QString& value);  // at most 254 UTF-8 bytes, whole characters
}  // namespace profile_text

}  // namespace glyphveil
