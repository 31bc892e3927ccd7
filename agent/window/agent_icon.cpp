// SPDX-License-Identifier: MIT
#include "agent/window/agent_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace glyphveil {
namespace {

QPixmap Tile(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x6f, 0x5c));
    // The corner radius is a fifth of the side, 3.2 pixels at 16 and 9.6 at 48; the half-pixel
    // inset keeps the antialiased outline inside the pixmap.
    const qreal radius = size / 5.0;
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), radius, radius);
    QFont font;
    // Integer division: the glyph is 12 pixels tall in the 16-pixel tile and 36 in the 48-pixel
    // one.
    font.setPixelSize(size * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("@"));
    return pixmap;
}

}  // namespace

QIcon AgentIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(Tile(size));
    return icon;
}

}  // namespace glyphveil
