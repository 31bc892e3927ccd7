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
class DesktopNotifier;

// The agent's never-shown second form: it owns the notification-area icon
// and the pop-up menu MPopup (agent on/off, always convert, quit, cancel).
// Any click on the icon opens the menu: it holds the agent's only controls,
// and a left click opening an icon's menu is what Linux panels do; a double
// click (whose first click has opened it) leaves it open rather than
// switching something the user can't see.
class FrmAgentSub : public QWidget {
    Q_OBJECT

public:
    // backend: the notification area (QSystemTrayIcon when null); notifier:
    // the desktop notifications (D-Bus when null).
    explicit FrmAgentSub(std::unique_ptr<TrayIcon> backend = {},
                         DesktopNotifier* notifier = nullptr);
    ~FrmAgentSub() override;

    // Puts the icon up and sets the check marks from agent's state. Without
    // a notification area it says so once on stderr and, when there is still
    // none after a grace time (a panel started with the session comes a
    // little after its autostart programs), once as a desktop notification,
    // since an agent started from autostart has nobody reading its stderr.
    // The agent runs on.
    void Load(FrmAgent* agent);

    // The grace time; tests set 0.
    static void SetNoTrayNoticeMilliseconds(int ms);
    // Takes the icon down and unloads the agent (which saves its settings),
    // then reports unloaded().
    void Unload();

    cSysTray& Tray() { return *tray_; }
    QMenu* Popup() const { return popup_; }

signals:
    void unloaded();

private:
    void OnMouseDown(int button, int id);
    void NoticeIfStillNoTray();

    cSysTray* tray_;
    QMenu* popup_;
    QAction* enabled_;
    QAction* autoConvert_;
    QAction* quit_;
    QAction* cancel_;
    DesktopNotifier* notifier_;
    FrmAgent* agent_ = nullptr;
    bool loaded_ = false;
    bool menuHandedOver_ = false;
};

}  // namespace glyphveil
