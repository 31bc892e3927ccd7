// SPDX-License-Identifier: MIT
#pragma once
#include <QWidget>
#include <memory>

#include "platform/gui/tray_icon.h"

class QAction;
class QMenu;

namespace glyphveil {

class FrmAgent;

class cSysTray;

// The agent's never-shown second form: it owns the notification-area icon
// and the pop-up menu MPopup that a right click opens (agent on/off,
// always convert, quit, cancel).
class FrmAgentSub : public QWidget {
    Q_OBJECT

public:
    // backend: the notification area (QSystemTrayIcon when null).
    explicit FrmAgentSub(std::unique_ptr<TrayIcon> backend = {});
    ~FrmAgentSub() override;

    // Puts the icon up and sets the check marks from agent's state. Without
    // a notification area it says so once on stderr; the agent runs on.
    void Load(FrmAgent* agent);
    // Takes the icon down and unloads the agent (which saves its settings),
    // then reports unloaded().
    void Unload();

    cSysTray& Tray() { return *tray_; }
    QMenu* Popup() const { return popup_; }

signals:
    void unloaded();

private:
    void OnMouseDown(int button, int id);

    cSysTray* tray_;
    QMenu* popup_;
    QAction* enabled_;
    QAction* autoConvert_;
    QAction* quit_;
    QAction* cancel_;
    FrmAgent* agent_ = nullptr;
    bool loaded_ = false;
};

}  // namespace glyphveil
