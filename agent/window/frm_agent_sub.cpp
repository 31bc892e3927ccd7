// SPDX-License-Identifier: MIT
#include "agent/window/frm_agent_sub.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <cstdio>

#include "agent/window/agent_icon.h"
#include "agent/window/c_sys_tray.h"
#include "agent/window/frm_agent.h"
#include "controls/form_setup.h"
#include "frame/localised_text.h"
#include "platform/gui/desktop_notifier.h"
#include "platform/gui/tray_icon.h"

namespace glyphveil {

namespace {
// Grace time before the desktop notice, 20000 ms (20 seconds); tests lower it through
// SetNoTrayNoticeMilliseconds.
int noTrayNoticeMs = 20000;
}  // namespace

void FrmAgentSub::SetNoTrayNoticeMilliseconds(int ms) { noTrayNoticeMs = ms; }

FrmAgentSub::FrmAgentSub(std::unique_ptr<TrayIcon> backend, DesktopNotifier* notifier)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    // Used when no notifier is passed in: one function-local D-Bus notifier, shared by every
    // FrmAgentSub and kept until the program ends.
    static DBusDesktopNotifier desktopNotifier;
    notifier_ = notifier ? notifier : &desktopNotifier;
    setObjectName(QStringLiteral("FrmAgentSub"));
    tray_ = new cSysTray(this, std::move(backend));
    tray_->SetTrayIcon(AgentIcon());

    // The menu is a Qt child of this form, and its actions belong to the menu, so Qt deletes them
    // with the form.
    popup_ = Named(new QMenu(this), QStringLiteral("MPopup"));
    enabled_ = Named(popup_->addAction(QString()), QStringLiteral("MEnabled"));
    autoConvert_ = Named(popup_->addAction(QString()), QStringLiteral("MAutoConvert"));
    popup_->addSeparator();
    quit_ = Named(popup_->addAction(QString()), QStringLiteral("MQuit"));
    popup_->addSeparator();
    cancel_ = Named(popup_->addAction(QString()), QStringLiteral("MCancel"));
    enabled_->setCheckable(true);
    autoConvert_->setCheckable(true);

    // Before Load sets agent_, a toggle changes only the check mark; `on` is the action's new
    // checked state.
    connect(enabled_, &QAction::triggered, this, [this](bool on) {
        if (agent_) agent_->SetTimerEnabled(on);
    });
    connect(autoConvert_, &QAction::triggered, this, [this](bool on) {
        if (agent_) agent_->SetAutoConvert(on);
    });
    // Queued: the menu closes before the icon and the forms go.
    connect(quit_, &QAction::triggered, this, &FrmAgentSub::Unload, Qt::QueuedConnection);
    // A double click goes to the same handler; since its first click has already opened the menu,
    // OnMouseDown returns at once.
    connect(tray_, &cSysTray::MouseDown, this, &FrmAgentSub::OnMouseDown);
    connect(tray_, &cSysTray::MouseDblClick, this, &FrmAgentSub::OnMouseDown);
}

FrmAgentSub::~FrmAgentSub() = default;

void FrmAgentSub::Load(FrmAgent* agent) {
    agent_ = agent;
    tray_->SetTrayTip(QStringLiteral("Glyphveil"));
    menuHandedOver_ = tray_->HandOverMenu(popup_);
    tray_->SetInTray(true);
    enabled_->setText(LoadText(404));
    autoConvert_->setText(LoadText(405));
    quit_->setText(LoadText(406));
    cancel_->setText(LoadText(407));
    // Without an agent, both items start unchecked.
    enabled_->setChecked(agent_ && agent_->TimerEnabled());
    autoConvert_->setChecked(agent_ && agent_->AutoConvert());
    ApplyInterfaceFont(this);
    popup_->setFont(font());
    // Set before the timer starts, so that NoticeIfStillNoTray and Unload see the form as loaded.
    loaded_ = true;
    // The prompt asks for the icon's geometry each time it places itself, so a moved icon is still
    // kept clear.
    if (agent_) agent_->SetKeepClear([this] { return tray_->Geometry(); });
    if (!tray_->TrayAvailable()) {
        std::fputs(
            "glyphveil: no notification area is available; the clipboard agent runs "
            "without its icon (end it with: glyphveil /B --quit)\n",
            stderr);
        // With this as context, the timer does not fire once the form is gone.
        QTimer::singleShot(noTrayNoticeMs, this, &FrmAgentSub::NoticeIfStillNoTray);
    }
}

void FrmAgentSub::NoticeIfStillNoTray() {
    // Nothing to say if Unload ran during the grace time or a panel has since appeared.
    if (!loaded_ || tray_->TrayAvailable()) return;
    // Said on stderr already; a desktop without a notification service has
    // nothing better.
    notifier_->Notify(QStringLiteral("Glyphveil"), LoadText(804).remove(u'\r'));
}

void FrmAgentSub::Unload() {
    // A second quit returns here, so the agent is unloaded and unloaded() emitted only once.
    if (!loaded_) return;
    loaded_ = false;
    tray_->SetInTray(false);
    if (agent_) agent_->Unload();
    emit unloaded();
}

void FrmAgentSub::OnMouseDown(int, int) {
    // Where the desktop shows the menu itself, a click opens nothing more.
    if (menuHandedOver_ || popup_->isVisible()) return;
    popup_->popup(QCursor::pos());
}

}  // namespace glyphveil
