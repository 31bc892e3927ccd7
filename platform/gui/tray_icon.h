// SPDX-License-Identifier: MIT
#pragma once
#include <QIcon>
#include <QRect>
#include <QString>
#include <functional>

class QMenu;

namespace glyphveil {

// One icon in the desktop's notification area, with its clicks.
class TrayIcon {
public:
    enum class Click { Left, Right, Double, Middle };

    virtual ~TrayIcon() = default;
    // False when the desktop has no notification area (the icon can't be seen).
    virtual bool Available() = 0;
    virtual void Add(const QIcon& icon, const QString& tip) = 0;
    virtual void SetTip(const QString& tip) = 0;
    virtual void Remove() = 0;
    // Called for each click on the shown icon.
    virtual void SetClickHandler(std::function<void(Click)> onClick) = 0;
    // Where the shown icon stands on the screen; empty when unknown.
    virtual QRect Geometry() { return {}; }
    // Gives the menu to the desktop, which then shows it on the icon by
    // itself; true when it does. On Wayland a program can't pop a menu up at
    // the pointer, so the StatusNotifierItem host shows it there.
    virtual bool HandOverMenu(QMenu* menu) {
        (void)menu;
        return false;
    }
};

// QSystemTrayIcon (StatusNotifierItem or the X11 system tray).
class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    bool Available() override;
    void Add(const QIcon& icon, const QString& tip) override;
    void SetTip(const QString& tip) override;
    void Remove() override;
    void SetClickHandler(std::function<void(Click)> onClick) override;
    QRect Geometry() override;
    bool HandOverMenu(QMenu* menu) override;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace glyphveil
