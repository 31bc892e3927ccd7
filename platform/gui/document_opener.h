// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// Hands a document or an address to the desktop's default handler. There is
// no process to wait for afterwards: the handler may be a program that was
// already running.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // target: a local path (absolute, or relative to the current folder) or a
    // URL with a scheme ("https:", "mailto:"). False when a local file does not
    // exist or no handler could be started.
    virtual bool Open(const QString& target) = 0;
};

// xdg-open on Linux, whose exit status tells when no program took the
// document; QDesktopServices::openUrl elsewhere. Never a shell interpreter.
class QtDocumentOpener final : public DocumentOpener {
public:
    bool Open(const QString& target) override;
};

// True for "scheme:rest" with a scheme of two or more characters, so that a
// drive letter ("C:/x") or a plain path is never taken for an address.
bool LooksLikeUrl(const QString& target);

}  // namespace glyphveil
