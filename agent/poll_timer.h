// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

namespace glyphveil {

// The agent's one-second poll. Behind an interface so that tests fire ticks
// by hand instead of waiting for real seconds.
class PollTimer {
public:
    virtual ~PollTimer() = default;
    virtual void SetEnabled(bool on) = 0;
    virtual bool Enabled() const = 0;
    // The function called at every tick while enabled.
    virtual void SetHandler(std::function<void()> onTick) = 0;
};

// A QTimer on the interface thread.
class QtPollTimer final : public PollTimer {
public:
    explicit QtPollTimer(int intervalMs = 1000);
    void SetEnabled(bool on) override;
    bool Enabled() const override { return timer_.isActive(); }
    void SetHandler(std::function<void()> onTick) override { onTick_ = std::move(onTick); }

private:
    QTimer timer_;
    std::function<void()> onTick_;
};

}  // namespace glyphveil
