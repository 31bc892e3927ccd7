// SPDX-License-Identifier: MIT
#include "frame/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "frame/u16_text.h"

namespace glyphveil {
namespace {

bool Fail(QString* error, const QString& path, const QString& reason) {
    if (error) *error = path + QStringLiteral(": ") + reason;
    return false;
}

// Reads the whole file into one buffer, sized from the file's length so that a
// regular file is read with one allocation; a file that grows meanwhile (or a
// pipe, whose length is unknown) is read on to its end.
bool ReadAllBytes(QFile& file, std::string& bytes) {
    const qint64 expected = file.size();
    bytes.resize(static_cast<std::size_t>(std::max<qint64>(expected, 0)) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
        const qint64 got = file.read(bytes.data() + have, static_cast<qint64>(bytes.size() - have));
        if (got < 0) return false;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return true;
}

QString Hex(char32_t codePoint) {
    return QStringLiteral("U+%1")
        .arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0'))
        .toUpper();
}

// "the character "é" (U+00E9) on line 3", for the message of a failed write.
QString DescribeUnit(std::u16string_view text, std::size_t index) {
    const auto line = 1 + std::count(text.begin(), text.begin() + index, u'\n');
    const char16_t unit = text[index];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool pair =
        high && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF;
    QString what;
    if (pair) {
        const char32_t cp = 0x10000 + ((unit - 0xD800u) << 10) + (text[index + 1] - 0xDC00u);
        what = QStringLiteral("the character \"%1\" (%2)")
                   .arg(FromU16(text.substr(index, 2)), Hex(cp));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        what = QStringLiteral("the unpaired surrogate %1").arg(Hex(unit));
    } else {
        what = QStringLiteral("the character \"%1\" (%2)")
                   .arg(FromU16(text.substr(index, 1)), Hex(unit));
    }
    return what + QStringLiteral(" on line %1").arg(line);
}

}  // namespace

bool ReadTextFile(const QString& fileName, TextFileContent& out, QString* error) {
    if (fileName.isEmpty()) return Fail(error, fileName, QStringLiteral("no file name given"));
    if (QFileInfo(fileName).isDir())
        return Fail(error, fileName, QString::fromLocal8Bit(std::strerror(EISDIR)));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Fail(error, fileName, file.errorString());
    std::string bytes;
    if (!ReadAllBytes(file, bytes)) return Fail(error, fileName, file.errorString());
    file.close();
    out = DecodeTextFileBytes(bytes);
    return true;
}

bool WriteTextFile(const QString& path, std::u16string_view text, TextEncoding encoding,
                   QString* error, int oddTrailingByte) {
    return WriteFileAtomically(
        path,
        [&](const ByteSink& sink, QString* produceError) {
            std::size_t bad = std::u16string_view::npos;
            if (EncodeTextFile(text, encoding, oddTrailingByte, sink, &bad)) return true;
            // A failed sink is reported by WriteFileAtomically with the system's reason.
            if (bad != std::u16string_view::npos)
                Fail(produceError, path,
                     DescribeUnit(text, bad) + QStringLiteral(" cannot be written in ") +
                         EncodingName(encoding));
            return false;
        },
        error);
}

}  // namespace glyphveil
