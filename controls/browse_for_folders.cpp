// SPDX-License-Identifier: MIT
#include "controls/browse_for_folders.h"

#include "platform/gui/common_dialogs.h"
#include "platform/gui/services.h"

namespace glyphveil {

QString BrowseFolder(QWidget* owner, const QString& title, const QString& startFolder, int flags) {
    (void)flags;
    return CurrentServices().dialogs->PickFolder(owner, title, startFolder).value_or(QString());
}

}  // namespace glyphveil
