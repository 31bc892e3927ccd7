// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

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
};

}  // namespace glyphveil
