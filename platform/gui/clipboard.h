// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// The standard clipboard, plain text only.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool HasText() = 0;
    virtual QString GetText() = 0;
    virtual void Clear() = 0;
    // False when the clipboard could not be written.
    virtual bool SetText(const QString& text) = 0;
};

// QClipboard (needs a QGuiApplication; without one it holds nothing).
class QtClipboard final : public Clipboard {
public:
    bool HasText() override;
    QString GetText() override;
    void Clear() override;
    bool SetText(const QString& text) override;
};

}  // namespace glyphveil
