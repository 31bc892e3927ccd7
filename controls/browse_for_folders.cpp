// SPDX-License-Identifier: MIT
#include "controls/browse_for_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/gui/common_dialogs.h"
#include "platform/gui/services.h"

namespace glyphveil {

QString BrowseFolder(QWidget* owner, const QString& title, const QString& startFolder, int flags) {
    (void)flags;
    // flags is not passed on; a cancelled picker's empty optional becomes "".
    return CurrentServices().dialogs->PickFolder(owner, title, startFolder).value_or(QString());
}

QString UserDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location, or one that is not an existing folder, falls back to the home folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

}  // namespace glyphveil
