// SPDX-License-Identifier: MIT
#include "frame/box_text_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "frame/text_file.h"
#include "frame/u16_text.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace glyphveil {
namespace {

bool Fail(QString* error, const QString& path, const QString& reason) {
    if (error) *error = path + QStringLiteral(": ") + reason;
    return false;
}

#ifdef Q_OS_UNIX
QString KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}
#endif

QString NotRegular(const QString& kind) {
    return QStringLiteral("is %1, not a text file; only regular files can be opened").arg(kind);
}

// Opens fileName for reading only when it is a regular file. The kind is
// checked on the opened descriptor, so nothing swapped in after a check can
// slip through; opening without blocking keeps a pipe with no writer from
// holding the window before the check has even run.
bool OpenRegularFile(const QString& fileName, QFile& file, QString* error) {
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail(error, fileName, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString kind = KindOf(info.st_mode);
        ::close(fd);
        return Fail(error, fileName, NotRegular(kind));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(error, fileName, file.errorString());
    }
    return true;
#else
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        return Fail(error, fileName,
                    NotRegular(info.isDir() ? QStringLiteral("a folder")
                                            : QStringLiteral("not a regular file")));
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly)) return Fail(error, fileName, file.errorString());
    return true;
#endif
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
    QFile file;
    if (!OpenRegularFile(fileName, file, error)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return Fail(error, fileName, file.errorString());
    const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A UTF-16 file is taken as it stands (its units are not bytes of lines).
    const bool utf16 = raw.substr(0, 2) == std::string_view("\xFF\xFE", 2) ||
                       raw.substr(0, 2) == std::string_view("\xFE\xFF", 2);
    const TextFileContent content =
        DecodeTextFileBytes(utf16 ? std::string(raw) : LoneLineFeedsToCrLf(raw));
    // A UTF-16 file's mark is no part of what the user sees or converts.
    std::u16string_view units = content.text;
    if (utf16 && !units.empty() && units.front() == u'\uFEFF') units.remove_prefix(1);
    text = FromU16(units);
    return true;
}

}  // namespace glyphveil
