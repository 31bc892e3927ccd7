// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QRect>

class QWidget;

namespace glyphveil {

// A window's frame moved into area, and cut to area's size where it is
// larger, so that none of it lies outside.
QRect FitInside(const QRect& frame, const QRect& area);

// Moves window (a top-level one) so that its whole frame lies on the part
// of its screen that panels leave free; a window larger than that part is
// made smaller when it can be, else its top-left corner is kept on screen.
void KeepOnScreen(QWidget* window);

// While it lives, every window shown (a work window, a dialog) is kept on
// screen once the system has placed it: a window the desktop or its own
// centring put partly off screen comes back whole. except is left alone.
class KeepShownWindowsOnScreen : public QObject {
public:
    explicit KeepShownWindowsOnScreen(const QWidget* except = nullptr);
    ~KeepShownWindowsOnScreen() override;
    KeepShownWindowsOnScreen(const KeepShownWindowsOnScreen&) = delete;
    KeepShownWindowsOnScreen& operator=(const KeepShownWindowsOnScreen&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget* except_;
};

}  // namespace glyphveil
