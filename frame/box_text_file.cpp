// SPDX-License-Identifier: MIT
#include "frame/box_text_file.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "frame/page_file.h"
#include "frame/u16_text.h"

namespace glyphveil {
namespace {

bool Fail(QString* error, const QString& path, const QString& reason) {
    if (error) *error = path + QStringLiteral(": ") + reason;
    return false;
}

// What a name that isn't a regular file is, so the user hears why it wasn't
// opened; empty when it is a regular file or can't be looked at.
QString KindOfOtherFile(const QString& fileName) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0) return QString();
    if (S_ISREG(info.st_mode)) return QString();
    if (S_ISDIR(info.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("a named pipe");
    if (S_ISCHR(info.st_mode)) return QStringLiteral("a character device");
    if (S_ISBLK(info.st_mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(info.st_mode)) return QStringLiteral("a socket");
#else
    if (QFileInfo(fileName).isDir()) return QStringLiteral("a folder");
#endif
    return QString();
}

}  // namespace

std::string LoneLineFeedsToCrLf(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
        out += bytes[i];
    }
    return out;
}

bool ReadTextFileForBox(const QString& fileName, QString& text, QString* error) {
    if (fileName.isEmpty()) return Fail(error, fileName, QStringLiteral("no file name given"));
    // Decoded by the one page reader, as a browser decodes the file: its mark,
    // else its own charset declaration, else its bytes.
    PageFile page;
    QString reason;
    if (!ReadPage(fileName, page, &reason, PageSource::RegularFilesOnly)) {
        const QString kind = KindOfOtherFile(fileName);
        if (!kind.isEmpty())
            reason = QStringLiteral("is %1, not a text file; only regular files can be opened")
                         .arg(kind);
        return Fail(error, fileName, reason);
    }
    std::u16string_view units = page.text;
    // A mark is no part of what the user sees or converts.
    if (!units.empty() && units.front() == u'\uFEFF') units.remove_prefix(1);
    // Lines as a box takes them: every kind of line end ends a line and
    // becomes CR LF; empty lines before the first text and the break after
    // the last line go.
    while (!units.empty() && (units.front() == u'\r' || units.front() == u'\n'))
        units.remove_prefix(1);
    std::u16string shown;
    shown.reserve(units.size() + units.size() / 16);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit == u'\r' || unit == u'\n') {
            if (unit == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') ++i;
            shown += u"\r\n";
            continue;
        }
        // A byte that is no part of a character shows as the browser shows it.
        shown += (unit >= 0xDC80 && unit <= 0xDCFF) ? u'\uFFFD' : unit;
    }
    if (shown.ends_with(u"\r\n")) shown.resize(shown.size() - 2);
    text = FromU16(shown);
    return true;
}

}  // namespace glyphveil
