// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>

namespace glyphveil {

// The standard clipboard, plain text only. A pure interface: the agent's
// logic and the tests use it without a display.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool HasText() = 0;
    virtual QString GetText() = 0;
    virtual void Clear() = 0;
    // False when the clipboard could not be written.
    virtual bool SetText(const QString& text) = 0;
    // Where the clipboard announces each change, onChange is called after
    // every change from now on and the answer is true; false where a change
    // can only be seen by looking.
    virtual bool WatchChanges(std::function<void()> onChange) {
        (void)onChange;
        return false;
    }
};

}  // namespace glyphveil
