// SPDX-License-Identifier: MIT
#include "controls/rframe.h"

#include <QPalette>

namespace glyphveil {

// Both colours start as the palette's button roles and are only stored; no background is painted
// until SetBackColor turns on auto-fill.
RFrame::RFrame(QWidget* parent)
    : QGroupBox(parent),
      backColor_(palette().color(QPalette::Button)),
      foreColor_(palette().color(QPalette::ButtonText)) {}

RFrame::RFrame(const QString& name, QWidget* parent) : RFrame(parent) {
    setObjectName(name);
    SetCaption(name);
}

void RFrame::SetBackColor(const QColor& color) {
    backColor_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
    // Without auto-fill the Window colour set above would not be painted behind the frame.
    setAutoFillBackground(true);
}

void RFrame::SetForeColor(const QColor& color) {
    foreColor_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

}  // namespace glyphveil
