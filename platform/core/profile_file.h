// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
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
    // Fails (false, *error set) when the names or value would break the file's
    // line structure, the lock can't be had, the current file can't be read,
    // or the new file can't be written; the file is then left as it was.
    bool Write(const QString& section, const QString& key, const QString& value,
               QString* error = nullptr);

private:
    QString path_;
};

// Pure text functions behind ProfileFile (also used by its tests and fuzzer).
namespace profile_text {

inline constexpr int kMaxValueBytes = 254;

std::optional<QString> Lookup(const QString& fileText, const QString& section, const QString& key);
// fileText with the key set to value (cut by CutValue); fileText unchanged when
// IsWritable refuses the arguments.
QString WithValue(const QString& fileText, const QString& section, const QString& key,
                  const QString& value);
QString CutValue(const QString& value);  // at most 254 UTF-8 bytes, whole characters

// False (with a reason) for names and values that would read back as
// something else: line breaks anywhere, ']' in a section name, '=' in a key,
// a key that starts with ';' (a comment) or '[' (a section line).
bool IsWritable(const QString& section, const QString& key, const QString& value,
                QString* why = nullptr);

// The same on the file's bytes (UTF-8). A write re-creates only the line it
// changes or adds; every other byte stays, so a file with CR LF line ends, a
// byte-order mark or bytes that aren't UTF-8 keeps them.
std::optional<QByteArray> LookupBytes(QByteArrayView file, QByteArrayView section,
                                      QByteArrayView key);
QByteArray WithValueBytes(QByteArrayView file, QByteArrayView section, QByteArrayView key,
                          QByteArrayView value);
QByteArray CutValueBytes(QByteArrayView value);
bool IsWritableBytes(QByteArrayView section, QByteArrayView key, QByteArrayView value,
                     QString* why = nullptr);

// Every key line of the file in file order, with the (trimmed) name of the
// section it stands in; key lines before the first section have no section
// and are never read.
struct Entry {
    QByteArray section;
    QByteArray key;
    QByteArray value;  // trimmed, not cut
    bool inSection = false;
};
QList<Entry> EntriesBytes(QByteArrayView file);

// UTF-8 to text, keeping a leading U+FEFF (QString::fromUtf8 drops it).
QString FromUtf8(QByteArrayView bytes);

}  // namespace profile_text

}  // namespace glyphveil
