// SPDX-License-Identifier: MIT
#pragma once
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

#include "agent/agent_watcher.h"

class QLabel;
class QPropertyAnimation;
class QPushButton;

namespace glyphveil {

class Clipboard;
class DesktopNotifier;
class PollTimer;
class cIniControl;

// The clipboard agent's prompt: a small borderless window that slides up at
// the bottom right of the primary screen's work area when a copied text
// holds a mail address, stays above other windows and never takes the focus
// from the program the user is typing in. Its caption "Tessaron.FrmAgent" is
// never shown; it names the agent. The decisions are AgentWatcher's.
class FrmAgent : public QWidget, public PromptView {
    Q_OBJECT
    Q_PROPERTY(bool AutoConvert READ AutoConvert WRITE SetAutoConvert)

public:
    // clipboard and timer default to the installed clipboard service and a
    // one-second QTimer; settings to the process-wide settings.
    explicit FrmAgent(const cIniControl& settings, Clipboard* clipboard = nullptr,
                      PollTimer* timer = nullptr);
    FrmAgent();
    ~FrmAgent() override;

    // Start: captions, place, the two states from the settings.
    void Load();
    // End: the two states written back.
    void Unload();

    bool AutoConvert() const { return watcher_->AutoConvert(); }
    void SetAutoConvert(bool on) { watcher_->SetAutoConvert(on); }
    bool TimerEnabled() const { return watcher_->TimerEnabled(); }
    void SetTimerEnabled(bool on) { watcher_->SetTimerEnabled(on); }
    AgentWatcher& Watcher() { return *watcher_; }

    void ShowPrompt() override;
    void HidePrompt() override;

    // How the prompt shows itself. On Wayland a window can't place itself at
    // the screen's corner or stay above others: there the prompt is a desktop
    // notification with Yes and No buttons where the desktop shows buttons,
    // else a small ordinary window.
    enum class PromptStyle { Slide, Notification, Window };
    void SetPromptStyle(PromptStyle style, DesktopNotifier* notifier = nullptr);
    PromptStyle Style() const { return style_; }

    // Length of one slide; tests set 0 (an instant move).
    static void SetSlideMilliseconds(int ms);

    // A place on the screen the prompt must leave free: the tray icon, which
    // stands inside the work area when the panel reserves no space for itself.
    void SetKeepClear(std::function<QRect()> area) { keepClear_ = std::move(area); }

    // Where the window stands when it is up (above the icon to keep clear
    // when the corner would cover it), and where it waits (just below the
    // work area).
    QPoint ShownPosition() const;
    QPoint HiddenPosition() const;

private:
    void Slide(const QPoint& to, bool hideAtEnd);
    bool AskByNotification();

    std::unique_ptr<PollTimer> ownTimer_;
    std::unique_ptr<AgentWatcher> watcher_;
    QLabel* lbl_;
    QPushButton* cmd_[2];
    QPropertyAnimation* slide_;
    std::function<QRect()> keepClear_;
    int left_ = 0;
    PromptStyle style_ = PromptStyle::Slide;
    DesktopNotifier* notifier_ = nullptr;
    unsigned notification_ = 0;  // the notification asking now
};

}  // namespace glyphveil
