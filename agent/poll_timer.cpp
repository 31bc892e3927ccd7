// SPDX-License-Identifier: MIT
#include "agent/poll_timer.h"

namespace glyphveil {

QtPollTimer::QtPollTimer(int intervalMs) {
    timer_.setInterval(intervalMs);
    // A coarse timer lets the system bundle our wake-ups with others'.
    timer_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (onTick_) onTick_();
    });
}

void QtPollTimer::SetEnabled(bool on) {
    if (on == timer_.isActive()) return;
    if (on)
        timer_.start();
    else
        timer_.stop();
}

}  // namespace glyphveil
