// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

namespace glyphveil {

// Files dropped from a file manager on a text box: without this the box would
// insert their "file:///..." addresses as text. The box's window gets the
// local paths instead and decides what to do with them (load one, refuse the
// rest). Drops of text and of non-local addresses reach the box as before.
class FileDropTaker : public QObject {
public:
    using Handler = std::function<void(const QStringList& localPaths)>;
    // Watches box (which becomes the parent) until it is gone.
    FileDropTaker(QPlainTextEdit* box, Handler onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler onDrop_;
};

}  // namespace glyphveil
