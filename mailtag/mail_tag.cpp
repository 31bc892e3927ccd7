// SPDX-License-Identifier: MIT
#include "mailtag/mail_tag.h"

namespace glyphveil {

// Joins the pieces in order, so address a@b, text x and no style give <a href="mailto:a@b">x</a>,
// whose last four characters are what OpeningMailTag chops.
QString MakeMailTag(const QString& address, const QString& linkText, const QString& styleName) {
    QString tag = QStringLiteral("<a href=\"mailto:") + address + u'"';
    if (!styleName.isEmpty()) tag += QStringLiteral(" class=\"") + styleName + u'"';
    return tag + u'>' + linkText + QStringLiteral("</a>");
}

}  // namespace glyphveil
