// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>

class QLineEdit;
class QMimeData;

namespace glyphveil {

// The local file a drop carries first, or "" when it carries no local file.
QString FirstDroppedFile(const QMimeData* data);

// Lets a one-line text box take dropped files: the first file's full name
// replaces its text; drops without files (dragged text too) change nothing. The filter belongs
// to the box.
void AcceptFileDrops(QLineEdit* box);

}  // namespace glyphveil
