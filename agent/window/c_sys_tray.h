// SPDX-License-Identifier: MIT
#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/gui/tray_icon.h"

namespace glyphveil {

// The notification-area icon as a control: set InTray to show it, TrayIcon
// and TrayTip for its look; clicks arrive as mouse events (Button 1 left,
// 2 right; Id is the icon's identifier, always 0).
class cSysTray : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool InTray READ InTray WRITE SetInTray)
    Q_PROPERTY(QVariant TrayIcon READ TrayIconValue WRITE SetTrayIcon)
    Q_PROPERTY(QString TrayTip READ TrayTip WRITE SetTrayTip)

public:
    // backend: the desktop's notification area (QSystemTrayIcon when null).
    explicit cSysTray(QObject* parent = nullptr, std::unique_ptr<glyphveil::TrayIcon> backend = {});
    ~cSysTray() override;

    bool InTray() const { return inTray_; }
    void SetInTray(bool on);
    QIcon TrayIcon() const { return icon_; }
    QVariant TrayIconValue() const { return QVariant::fromValue(icon_); }
    // Only an icon is taken; anything else (a bitmap, nothing) is ignored.
    void SetTrayIcon(const QVariant& picture);
    void SetTrayIcon(const QIcon& icon) { SetTrayIcon(QVariant::fromValue(icon)); }
    QString TrayTip() const { return tip_; }
    void SetTrayTip(const QString& tip);

    bool IconAdded() const { return iconAdded_; }
    // False when the desktop has no notification area.
    bool TrayAvailable() const;
    int IconId() const { return 0; }
    // Where the icon stands on the screen (empty when not shown or unknown).
    QRect Geometry() const;
    // The desktop shows menu on the icon by itself from now on (true), or
    // the program must pop it up on a click (false).
    bool HandOverMenu(QMenu* menu) { return backend_->HandOverMenu(menu); }

signals:
    void MouseMove(int Id);
    void MouseDown(int Button, int Id);
    void MouseUp(int Button, int Id);
    void MouseDblClick(int Button, int Id);

private:
    std::unique_ptr<glyphveil::TrayIcon> backend_;
    bool inTray_ = false;
    bool iconAdded_ = false;
    QIcon icon_;
    QString tip_;
};

}  // namespace glyphveil
