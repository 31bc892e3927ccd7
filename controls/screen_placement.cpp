// SPDX-License-Identifier: MIT
#include "controls/screen_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace glyphveil {
namespace {
constexpr int kFramedAfterMs = 250;
}  // namespace

QRect FitInside(const QRect& frame, const QRect& area) {
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - height);
    return {left, top, width, height};
}

void KeepOnScreen(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible()) return;
    const QRect frame = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = window->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (area.contains(frame)) return;

    QRect fitted = FitInside(frame, area);
    if (fitted.size() != frame.size()) {
        // The frame's own edges (title bar, borders) stay as they are.
        const QSize edges = frame.size() - window->geometry().size();
        const QSize inner = (fitted.size() - edges).expandedTo(window->minimumSize());
        window->resize(inner.boundedTo(window->maximumSize()));
        fitted.setSize(window->frameGeometry().size());
        fitted = FitInside(fitted, area);
        // Still larger than the area: its title bar and top-left corner stay reachable.
        fitted.moveTopLeft(
            {std::max(fitted.left(), area.left()), std::max(fitted.top(), area.top())});
    }
    window->move(fitted.topLeft());  // a window's position is its frame's
}

KeepShownWindowsOnScreen::KeepShownWindowsOnScreen(const QWidget* except) : except_(except) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeepShownWindowsOnScreen::~KeepShownWindowsOnScreen() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeepShownWindowsOnScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (window == except_ || !window->isWindow() || (type != Qt::Window && type != Qt::Dialog))
        return false;
    // After the window's own placing (a dialog centring itself in its show
    // handler): once the events of the showing are done; and again a moment
    // later, when a window manager has put its frame around it.
    QTimer::singleShot(0, window, [window] { KeepOnScreen(window); });
    QTimer::singleShot(kFramedAfterMs, window, [window] { KeepOnScreen(window); });
    return false;
}

}  // namespace glyphveil
