// SPDX-License-Identifier: MIT
#include "controls/file_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace glyphveil {
namespace {

// The local paths of a drop, or none when anything in it is not a local file
// (then the box handles the drop as text, as it always did).
QStringList LocalPaths(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

}  // namespace

FileDropTaker::FileDropTaker(QPlainTextEdit* box, Handler onDrop)
    : QObject(box), onDrop_(std::move(onDrop)) {
    // The scroll area hands drag events from its viewport to the box.
    box->viewport()->installEventFilter(this);
}

bool FileDropTaker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (LocalPaths(drag->mimeData()).isEmpty()) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = LocalPaths(drop->mimeData());
            if (paths.isEmpty()) break;
            drop->acceptProposedAction();
            onDrop_(paths);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace glyphveil
