// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/gui/temp_files.h"

namespace glyphveil {

QtTempFiles::~QtTempFiles() {
    for (const QString& path : removeAtExit_) QFile::remove(path);
}

QString QtTempFiles::Folder() {
    QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

TempFiles::CreateResult QtTempFiles::CreateNew(const QString& path) {
    // NewOnly is O_CREAT|O_EXCL: no race with another creator and no
    // following of a link planted at path. Owner-only, since the temporary
    // folder is usually shared with other users.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.close();
        return CreateResult::Created;
    }
    const QFileInfo existing(path);
    return existing.exists() || existing.isSymLink() ? CreateResult::Exists : CreateResult::Failed;
}

void QtTempFiles::RemoveAtExit(const QString& path) {
    if (!path.isEmpty() && !removeAtExit_.contains(path)) removeAtExit_.append(path);
}

}  // namespace glyphveil
