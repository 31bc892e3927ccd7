// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>

class QLineEdit;

namespace glyphveil {

// Lets a one-line text box take files dropped from a file manager: the first
// local file of the drop replaces its text; drops without files do nothing.
class FileDropTarget : public QObject {
    Q_OBJECT

public:
    explicit FileDropTarget(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
};

}  // namespace glyphveil
