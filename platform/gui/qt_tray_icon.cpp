// SPDX-License-Identifier: MIT
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/gui/tray_icon.h"

namespace glyphveil {

// Impl holds the Qt icon and the click handler; the header names it only through a pointer, so
// QSystemTrayIcon's header stays out of it.
struct QtTrayIcon::Impl {
    QSystemTrayIcon icon;
    std::function<void(Click)> onClick;
};

QtTrayIcon::QtTrayIcon() : impl_(new Impl) {
    // The connection belongs to impl_->icon, which the destructor deletes, so the captured this
    // never outlives the object. Activations that arrive before SetClickHandler are dropped by the
    // early return.
    QObject::connect(&impl_->icon, &QSystemTrayIcon::activated, [this](auto reason) {
        if (!impl_->onClick) return;
        switch (reason) {
            case QSystemTrayIcon::Trigger:
                impl_->onClick(Click::Left);
                break;
            case QSystemTrayIcon::Context:
                impl_->onClick(Click::Right);
                break;
            case QSystemTrayIcon::DoubleClick:
                impl_->onClick(Click::Double);
                break;
            case QSystemTrayIcon::MiddleClick:
                impl_->onClick(Click::Middle);
                break;
            // Any other activation reason, such as Unknown, is ignored.
            default:
                break;
        }
    });
}

QtTrayIcon::~QtTrayIcon() { delete impl_; }

bool QtTrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtTrayIcon::Add(const QIcon& icon, const QString& tip) {
    impl_->icon.setIcon(icon);
    impl_->icon.setToolTip(tip);
    impl_->icon.show();
}

void QtTrayIcon::SetTip(const QString& tip) { impl_->icon.setToolTip(tip); }

void QtTrayIcon::Remove() { impl_->icon.hide(); }

// A hidden icon gives an empty rectangle, the "unknown" value the interface promises.
QRect QtTrayIcon::Geometry() { return impl_->icon.isVisible() ? impl_->icon.geometry() : QRect(); }

bool QtTrayIcon::HandOverMenu(QMenu* menu) {
    // Only a Qt platform name starting with "wayland" gets the menu. Elsewhere false tells the
    // caller to show the menu itself on a Right click.
    if (!QGuiApplication::platformName().startsWith(u"wayland")) return false;
    impl_->icon.setContextMenu(menu);
    return true;
}

void QtTrayIcon::SetClickHandler(std::function<void(Click)> onClick) {
    impl_->onClick = std::move(onClick);
}

}  // namespace glyphveil
