// SPDX-License-Identifier: MIT
#include "platform/core/system_info.h"

#include <QFile>
#include <QSysInfo>

namespace glyphveil {

QString HostSystemInfo::OsRelease() {
    // The second place is where the file lives when /etc only links to it
    // or the system left it out.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.read(64 * 1024));
    }
    return {};
}

QString HostSystemInfo::KernelRelease() {
    // uname(2)'s release on Linux and the other Unix systems.
    return QSysInfo::kernelVersion();
}

}  // namespace glyphveil
