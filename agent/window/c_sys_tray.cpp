// SPDX-License-Identifier: MIT
#include "agent/window/c_sys_tray.h"

#include "platform/gui/tray_icon.h"

namespace glyphveil {

// A null backend is replaced by the Qt one, so backend_ is never null afterwards.
cSysTray::cSysTray(QObject* parent, std::unique_ptr<glyphveil::TrayIcon> backend)
    : QObject(parent), backend_(backend ? std::move(backend) : std::make_unique<QtTrayIcon>()) {
    setObjectName(QStringLiteral("cSysTray"));
    // Each single click becomes a MouseDown then MouseUp pair; a double click emits only
    // MouseDblClick, and a middle click emits nothing.
    backend_->SetClickHandler([this](glyphveil::TrayIcon::Click click) {
        constexpr int kId = 0;
        switch (click) {
            case glyphveil::TrayIcon::Click::Left:
                emit MouseDown(1, kId);
                emit MouseUp(1, kId);
                break;
            case glyphveil::TrayIcon::Click::Right:
                emit MouseDown(2, kId);
                emit MouseUp(2, kId);
                break;
            case glyphveil::TrayIcon::Click::Double:
                emit MouseDblClick(1, kId);
                break;
            case glyphveil::TrayIcon::Click::Middle:
                break;
        }
    });
}

cSysTray::~cSysTray() {
    if (inTray_) SetInTray(false);
}

void cSysTray::SetInTray(bool on) {
    if (on == inTray_) return;
    // The backend gets the icon and tip current at this moment, so set them before showing.
    if (on) {
        backend_->Add(icon_, tip_);
        iconAdded_ = true;
    } else if (iconAdded_) {
        backend_->Remove();
        iconAdded_ = false;
    }
    inTray_ = on;
}

void cSysTray::SetTrayIcon(const QVariant& picture) {
    // A new icon is only stored here; the backend receives it at the next SetInTray(true).
    if (picture.metaType() != QMetaType::fromType<QIcon>()) return;
    const QIcon icon = picture.value<QIcon>();
    if (icon.isNull()) return;
    icon_ = icon;
}

void cSysTray::SetTrayTip(const QString& tip) {
    // The tip is stored either way, and it reaches the backend at once only while the icon is
    // shown.
    if (iconAdded_) backend_->SetTip(tip);
    tip_ = tip;
}

bool cSysTray::TrayAvailable() const { return backend_->Available(); }

QRect cSysTray::Geometry() const { return iconAdded_ ? backend_->Geometry() : QRect(); }

}  // namespace glyphveil
