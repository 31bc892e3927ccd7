// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>

// A second X connection, owned by a measuring thread: it sends keys and
// window-manager pings to a window and waits for the answers. Kept apart from
// Qt's headers, with which Xlib's macros clash.
class X11Prober {
public:
    explicit X11Prober(unsigned long window);
    ~X11Prober();
    X11Prober(const X11Prober&) = delete;
    X11Prober& operator=(const X11Prober&) = delete;

    // Presses and releases the "a" key in the window.
    void Key();
    // One _NET_WM_PING and its answer.
    void Ping();
    // How long since from until the window has handled everything sent so
    // far: a toolkit may answer a ping that arrives with a key before it
    // hands the key on, so the second ping's answer is the one that follows
    // the key.
    std::chrono::steady_clock::duration Settle(std::chrono::steady_clock::time_point from);

private:
    struct Connection;
    Connection* x_;
};
