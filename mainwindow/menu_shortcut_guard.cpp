// SPDX-License-Identifier: MIT
#include "mainwindow/menu_shortcut_guard.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

namespace glyphveil {

MenuShortcutGuard::MenuShortcutGuard(const QList<QAction*>& items, QObject* parent)
    : QObject(parent) {
    // Held as QPointer, so an action deleted after the guard was built reads as null and is
    // skipped.
    for (QAction* item : items) items_.append(item);
}

bool MenuShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    // Turns the key press into a sequence to compare with each action's primary shortcut;
    // alternative shortcuts are not checked.
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QPointer<QAction>& item : items_) {
        if (item && item->isEnabled() && item->shortcut() == pressed) {
            // Left unaccepted, the key goes on to the window's shortcuts.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace glyphveil
