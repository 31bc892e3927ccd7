// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// A mailto: link: <a href="mailto:ADDRESS" class="STYLE">LINK TEXT</a>, the
// class attribute only when styleName is not empty. Nothing is trimmed,
// checked or escaped: the user's text goes into the tag as typed, so that the
// engine (with tags left readable) codes exactly what the user wrote.
QString MakeMailTag(const QString& address, const QString& linkText, const QString& styleName = {});

}  // namespace glyphveil
