// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "platform/core/clipboard.h"

namespace glyphveil {

// What a Wayland compositor offers a background program, found without Qt.
struct WaylandProbe {
    bool connects = false;     // the compositor answered within the time given
    bool dataControl = false;  // it lets a program without focus use the clipboard
};

// The clipboard of a Wayland session through the data-control protocol
// (ext_data_control_manager_v1 where offered, else the wlroots
// zwlr_data_control_manager_v1): wlroots compositors and KDE Plasma let a
// program without a focused window read and set the selection this way,
// which the ordinary Wayland clipboard never does. It has its own connection
// to the compositor, so it works whatever Qt platform the windows use.
// Changes arrive as events; a text is read once per change, through a pipe,
// waiting at most a second for a silent owner. Our own texts are served from
// memory without blocking the interface thread.
class WaylandClipboard final : public Clipboard {
public:
    // Looks at the compositor named by WAYLAND_DISPLAY (wayland-0 when unset).
    static WaylandProbe Probe(int timeoutMs);
    // Connects for good (needs the Qt event loop's thread to have an event
    // dispatcher, i.e. an application object). Null, with the reason in
    // *error, when there is no compositor or it offers no data-control.
    static std::unique_ptr<WaylandClipboard> Connect(QString* error = nullptr);
    ~WaylandClipboard() override;

    bool HasText() override;
    QString GetText() override;
    void Clear() override;
    bool SetText(const QString& text) override;
    bool WatchChanges(std::function<void()> onChange) override;

    // The data-control interface in use.
    QString Protocol() const;

    struct Impl;

private:
    explicit WaylandClipboard(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

}  // namespace glyphveil
