// SPDX-License-Identifier: MIT
#include "controls/line_file_drop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace glyphveil {
namespace {

// Owned by the box it watches, so it is deleted together with the box.
class FileDropFilter final : public QObject {
public:
    explicit FileDropFilter(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events of any other object pass through untouched.
        if (watched != box_) return false;
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDropEvent*>(event);
                // The box takes file names only; dragged text is refused.
                if (FirstDroppedFile(drag->mimeData()).isEmpty())
                    drag->ignore();
                else
                    drag->acceptProposedAction();
                // Consuming the event even when it is ignored keeps QLineEdit's own handling,
                // which would take dragged text, from ever seeing it.
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const QString file = FirstDroppedFile(drop->mimeData());
                // A drop with no local file is consumed and refused, so the box's text stays as it
                // was.
                if (file.isEmpty()) {
                    drop->ignore();
                    return true;
                }
                // Replaces the whole text rather than inserting at the cursor.
                box_->setText(file);
                drop->acceptProposedAction();
                return true;
            }
            default:
                return false;
        }
    }

private:
    QLineEdit* box_;
};

}  // namespace

// Skips non-local addresses rather than refusing the drop: a web link followed by a local file
// yields that file.
QString FirstDroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

void AcceptFileDrops(QLineEdit* box) {
    // Without setAcceptDrops the box receives no drag events for the filter to see.
    box->setAcceptDrops(true);
    box->installEventFilter(new FileDropFilter(box));
}

}  // namespace glyphveil
