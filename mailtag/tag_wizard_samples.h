// SPDX-License-Identifier: MIT
#pragma once
#include <QPixmap>

#include "mailtag/tag_wizard.h"

class QFont;

namespace glyphveil {

// How a link of each style looks in a browser, for the style page: a blue
// underlined link on white, 319 x 39 pixels.
QPixmap LinkStyleSample(LinkStyle style, const QFont& font);

}  // namespace glyphveil
