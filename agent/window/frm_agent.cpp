// SPDX-License-Identifier: MIT
#include "agent/window/frm_agent.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "agent/poll_timer.h"
#include "controls/form_setup.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "platform/gui/desktop_notifier.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

int slideMs = 250;

QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

}  // namespace

void FrmAgent::SetSlideMilliseconds(int ms) { slideMs = ms; }

namespace {

// The laid-out places hold the Japanese texts at 96 dpi; a longer text (the
// English one) or a larger font makes the message and the buttons taller,
// and the prompt with them, from the message down.
void FitToTexts(QWidget* form, QLabel* message, QPushButton* const (&buttons)[2]) {
    const int messageHeight =
        std::max(message->height(), message->heightForWidth(message->width()));
    message->resize(message->width(), messageHeight);
    int buttonHeight = buttons[0]->height();
    int buttonWidth = buttons[0]->width();
    for (QPushButton* button : buttons) {
        buttonHeight = std::max(buttonHeight, button->sizeHint().height());
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    }
    const int top = message->y() + messageHeight + TwipsToPixels(20, form);
    const int gap = TwipsToPixels(110, form);
    buttons[0]->setGeometry(buttons[0]->x(), top, buttonWidth, buttonHeight);
    buttons[1]->setGeometry(buttons[0]->x() + buttonWidth + gap, top, buttonWidth, buttonHeight);
    const int width = std::max(form->width(), buttons[1]->geometry().right() + 1 + buttons[0]->x());
    form->setFixedSize(width, top + buttonHeight + TwipsToPixels(45, form));
}

}  // namespace

FrmAgent::FrmAgent() : FrmAgent(Settings()) {}

FrmAgent::FrmAgent(const cIniControl& settings, Clipboard* clipboard, PollTimer* timer)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("FrmAgent"));
    // Shown without activation, and announced as a notification, so the
    // program the user types in keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
    setFocusPolicy(Qt::NoFocus);
    if (!timer) {
        ownTimer_ = std::make_unique<QtPollTimer>(1000);
        timer = ownTimer_.get();
    }
    if (!clipboard) clipboard = CurrentServices().clipboard;
    watcher_ = std::make_unique<AgentWatcher>(*clipboard, *this, *timer, settings);

    setFixedSize(TwipsSize(2415, 1605, this));
    auto* pic = Named(new QWidget(this), QStringLiteral("Pic"));
    pic->setGeometry(TwipsRect(10, 10, 2390, 135, this));
    pic->setAutoFillBackground(true);
    QPalette strip = pic->palette();
    strip.setColor(QPalette::Window, strip.color(QPalette::Active, QPalette::Highlight));
    pic->setPalette(strip);
    lbl_ = Named(new QLabel(this), QStringLiteral("Lbl"));
    lbl_->setGeometry(TwipsRect(60, 180, 2300, 1050, this));
    lbl_->setWordWrap(true);
    lbl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_->setAttribute(Qt::WA_TranslucentBackground);
    for (int i = 0; i < 2; ++i) {
        cmd_[i] = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), i));
        cmd_[i]->setGeometry(TwipsRect(i == 0 ? 100 : 1260, 1250, 1050, 310, this));
        cmd_[i]->setFocusPolicy(Qt::NoFocus);
        connect(cmd_[i], &QPushButton::clicked, this, [this, i] { watcher_->Answer(i); });
    }
    setAutoFillBackground(true);

    slide_ = new QPropertyAnimation(this, "pos", this);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
}

FrmAgent::~FrmAgent() = default;

void FrmAgent::Load() {
    ApplyInterfaceFont(this);
    setWindowTitle(QStringLiteral("Tessaron.FrmAgent"));
    // The string table's line break is CR LF; a label breaks at LF alone.
    lbl_->setText(LoadText(401).remove(u'\r'));
    cmd_[0]->setText(LoadText(402));
    cmd_[1]->setText(LoadText(403));
    FitToTexts(this, lbl_, cmd_);
    const QRect area = WorkArea();
    left_ = area.x() + area.width() - width();
    move(HiddenPosition());
    hide();
    watcher_->Load();
}

void FrmAgent::Unload() {
    if (notification_) {
        notifier_->Withdraw(notification_);
        notification_ = 0;
    }
    slide_->stop();
    hide();
    watcher_->Unload();
}

QPoint FrmAgent::HiddenPosition() const {
    const QRect area = WorkArea();
    return {left_, area.y() + area.height()};
}

QPoint FrmAgent::ShownPosition() const {
    const QPoint corner = HiddenPosition() - QPoint(0, height());
    const QRect icon = keepClear_ ? keepClear_() : QRect();
    if (icon.isEmpty() || !QRect(corner, size()).intersects(icon)) return corner;
    // Just above the icon; where that leaves the work area (a panel at the
    // top), just below it.
    const QPoint above(corner.x(), icon.top() - height());
    if (above.y() >= WorkArea().top()) return above;
    return {corner.x(), icon.bottom() + 1};
}

namespace {

// A button label without its access key ("&Yes", "はい(&Y)"): notification
// buttons have none.
QString WithoutAccessKey(QString label) {
    static const QRegularExpression kParenthesised(QStringLiteral("\\(&.\\)"));
    label.remove(kParenthesised);
    return label.remove(u'&');
}

}  // namespace

void FrmAgent::SetPromptStyle(PromptStyle style, DesktopNotifier* notifier) {
    style_ = style;
    notifier_ = notifier;
    if (style_ != PromptStyle::Window) return;
    // An ordinary window the desktop places; its title is what the user sees.
    slide_->stop();
    hide();
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Glyphveil"));
}

bool FrmAgent::AskByNotification() {
    if (!notifier_) return false;
    const QList<DesktopNotifier::Action> actions{
        {QStringLiteral("yes"), WithoutAccessKey(LoadText(402))},
        {QStringLiteral("no"), WithoutAccessKey(LoadText(403))}};
    notification_ = notifier_->Ask(QStringLiteral("Glyphveil"), LoadText(401).remove(u'\r'),
                                   actions, [this](const QString& key) {
                                       notifier_->Withdraw(std::exchange(notification_, 0u));
                                       // Closed without a button counts as No.
                                       watcher_->Answer(key == u"yes" ? 0 : 1);
                                   });
    return notification_ != 0;
}

void FrmAgent::ShowPrompt() {
    // The notification service may have gone since start: the window asks then.
    if (style_ == PromptStyle::Notification && AskByNotification()) return;
    if (style_ != PromptStyle::Slide) {
        show();
        raise();
        return;
    }
    slide_->stop();
    // Re-based on the work area each time: the panel may have moved.
    if (!isVisible()) move(HiddenPosition());
    show();
    raise();
    Slide(ShownPosition(), false);
}

void FrmAgent::HidePrompt() {
    if (notification_) {
        notifier_->Withdraw(notification_);
        notification_ = 0;
    }
    if (style_ != PromptStyle::Slide) {
        hide();
        return;
    }
    slide_->stop();
    if (!isVisible()) return;
    Slide(HiddenPosition(), true);
}

void FrmAgent::Slide(const QPoint& to, bool hideAtEnd) {
    slide_->disconnect(this);
    if (slideMs <= 0) {
        move(to);
        if (hideAtEnd) hide();
        return;
    }
    slide_->setDuration(slideMs);
    slide_->setStartValue(pos());
    slide_->setEndValue(to);
    if (hideAtEnd) connect(slide_, &QPropertyAnimation::finished, this, &QWidget::hide);
    slide_->start();
}

}  // namespace glyphveil
