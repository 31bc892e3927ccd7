// SPDX-License-Identifier: MIT
#include "riskcheck/window/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace glyphveil {
namespace {

// Returns the path of the first local-file URL, skipping remote ones; it is empty when there is no
// data, no URL or no local file.
QString FirstLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

// Parented to the box, so the filter is destroyed with it.
FileDropTarget::FileDropTarget(QLineEdit* box) : QObject(box), box_(box) {
    box->setAcceptDrops(true);
    box->installEventFilter(this);
}

// Other objects' events, and event kinds other than drag enter, drag move and drop, pass on
// untouched. Those three kinds are always consumed here, so the line edit's own handling of
// dropped text never runs.
bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Only a list of files is taken; a dragged text is refused.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (FirstLocalFile(drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString file = FirstLocalFile(drop->mimeData());
            if (file.isEmpty()) {
                drop->ignore();
                return true;
            }
            box_->setText(file);
            drop->acceptProposedAction();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace glyphveil
