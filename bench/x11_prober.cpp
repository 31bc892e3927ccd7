// SPDX-License-Identifier: MIT
#include "x11_prober.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>

// Holds the Xlib state out of the header, so Xlib's types and macros stay in this file; serial
// numbers each ping, so an answer can be matched to the ping just sent.
struct X11Prober::Connection {
    Display* display = nullptr;
    Window root = 0;
    Window window = 0;
    Atom protocols = 0;
    Atom ping = 0;
    KeyCode keycode = 0;
    long serial = 0;
};

// Opens a connection of its own to the default display, apart from Qt's; the key code is whatever
// the server maps to the "a" keysym.
X11Prober::X11Prober(unsigned long window) : x_(new Connection) {
    x_->display = XOpenDisplay(nullptr);
    x_->window = window;
    x_->root = DefaultRootWindow(x_->display);
    x_->protocols = XInternAtom(x_->display, "WM_PROTOCOLS", False);
    x_->ping = XInternAtom(x_->display, "_NET_WM_PING", False);
    x_->keycode = XKeysymToKeycode(x_->display, XStringToKeysym("a"));
    // The window answers a ping on the root window, to the window manager,
    // for those who listen to the root's structure.
    XSelectInput(x_->display, x_->root, StructureNotifyMask);
    XSetInputFocus(x_->display, x_->window, RevertToParent, CurrentTime);
    // XSync waits until the server has handled the root selection and the focus change, so no key
    // or ping can arrive ahead of them.
    XSync(x_->display, False);
}

// Closes the connection, then frees its state; copying is deleted, so each connection is closed
// once.
X11Prober::~X11Prober() {
    XCloseDisplay(x_->display);
    delete x_;
}

void X11Prober::Key() {
    // Press then release, each with its own mask; XFlush only pushes them out and does not wait
    // for the window to handle them, which is why callers time them with Settle.
    for (const int type : {KeyPress, KeyRelease}) {
        XKeyEvent key{};
        key.type = type;
        key.display = x_->display;
        key.window = x_->window;
        key.root = x_->root;
        key.time = CurrentTime;
        key.same_screen = True;
        key.keycode = x_->keycode;
        XSendEvent(x_->display, x_->window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&key));
    }
    XFlush(x_->display);
}

void X11Prober::Ping() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x_->window;
    event.xclient.message_type = x_->protocols;
    event.xclient.format = 32;
    // The _NET_WM_PING layout: the protocol atom, a fresh serial as the timestamp slot, and the
    // window itself; the answer comes back on the root, which the constructor listens to.
    event.xclient.data.l[0] = static_cast<long>(x_->ping);
    event.xclient.data.l[1] = ++x_->serial;
    event.xclient.data.l[2] = static_cast<long>(x_->window);
    XSendEvent(x_->display, x_->window, False, NoEventMask, &event);
    XFlush(x_->display);
    // Discards everything that is not the answer to this ping, such as root structure events or a
    // late answer to ping 4 while waiting for ping 5.
    for (;;) {
        // A window that never answers ends the measurement, not the machine.
        if (XPending(x_->display) == 0) {
            // Waits on the socket only when Xlib has nothing queued, so a silent window ends the
            // run after 120 s instead of blocking XNextEvent forever.
            pollfd wait{ConnectionNumber(x_->display), POLLIN, 0};
            if (poll(&wait, 1, 120000) <= 0) {
                std::fprintf(stderr, "the window did not answer a ping within 120 s\n");
                std::exit(1);
            }
        }
        XEvent answer;
        XNextEvent(x_->display, &answer);
        if (answer.type == ClientMessage && answer.xclient.message_type == x_->protocols &&
            static_cast<Atom>(answer.xclient.data.l[0]) == x_->ping &&
            answer.xclient.data.l[1] == x_->serial)
            return;
    }
}

// The duration counts from the caller's start, so it covers the key sent before the call and both
// ping round trips.
std::chrono::steady_clock::duration X11Prober::Settle(std::chrono::steady_clock::time_point from) {
    Ping();
    Ping();
    return std::chrono::steady_clock::now() - from;
}
