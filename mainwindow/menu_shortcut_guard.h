// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;

namespace glyphveil {

// Text boxes claim Ctrl+A, Ctrl+C and Ctrl+V for themselves. In this window
// those keys belong to the menus (save, copy the result, replace the source
// text) from anywhere, as long as the menu item is enabled; a disabled item
// leaves the key to the box. Install on each text box.
class MenuShortcutGuard : public QObject {
    Q_OBJECT

public:
    MenuShortcutGuard(const QList<QAction*>& items, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QAction>> items_;
};

}  // namespace glyphveil
