// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/clipboard.h"

namespace glyphveil {

// QClipboard (needs a QGuiApplication; without one it holds nothing).
class QtClipboard final : public Clipboard {
public:
    bool HasText() override;
    QString GetText() override;
    void Clear() override;
    bool SetText(const QString& text) override;
    // True on X11 (XFixes tells of every new owner) and Windows.
    bool WatchChanges(std::function<void()> onChange) override;
};

}  // namespace glyphveil
