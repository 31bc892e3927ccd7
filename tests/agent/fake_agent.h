// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

#include "agent/agent_watcher.h"
#include "agent/poll_timer.h"

namespace glyphveil::test {

// A timer that ticks only when the test says so (and only while enabled).
class FakePollTimer final : public PollTimer {
public:
    void SetEnabled(bool on) override { enabled = on; }
    bool Enabled() const override { return enabled; }
    void SetHandler(std::function<void()> onTick) override { handler = std::move(onTick); }
    void Fire() {
        if (enabled && handler) handler();
    }
    bool enabled = false;
    std::function<void()> handler;
};

class FakePrompt final : public PromptView {
public:
    void ShowPrompt() override { ++shows; }
    void HidePrompt() override { ++hides; }
    int shows = 0;
    int hides = 0;
};

}  // namespace glyphveil::test
