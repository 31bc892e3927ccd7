// SPDX-License-Identifier: MIT
#include "mailtag/tag_wizard_samples.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "frame/localised_text.h"

namespace glyphveil {
namespace {

constexpr int kWidth = 319;
constexpr int kHeight = 39;
const QColor kLinkBlue(0, 0, 238);

// Draws text from x on the common baseline, underlined; returns the x after it.
int DrawLinkText(QPainter& painter, int x, int baseline, const QString& text, QFont font) {
    font.setUnderline(true);
    painter.setFont(font);
    painter.drawText(x, baseline, text);
    return x + QFontMetrics(font).horizontalAdvance(text);
}

}  // namespace

QPixmap LinkStyleSample(LinkStyle style, const QFont& font) {
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(kLinkBlue);
    QFont base = font;
    base.setPixelSize(14);
    const int baseline = kHeight / 2 + QFontMetrics(base).ascent() / 2;
    const int left = 10;
    const QString words = LoadText(1007);
    switch (style) {
        case LinkStyle::Address:
            // An address whose letters are hidden: only its shape shows.
            DrawLinkText(painter, left, baseline, QStringLiteral("*******@*******.**.**"), base);
            break;
        case LinkStyle::TextWithoutTags:
            DrawLinkText(painter, left, baseline, words, base);
            break;
        case LinkStyle::TextWithTags: {
            // The same words as styled markup would show them: sizes vary.
            static constexpr int kSizes[] = {20, 12, 16, 12, 22, 14, 18, 12};
            int x = left;
            for (qsizetype i = 0; i < words.size(); ++i) {
                QFont sized = base;
                sized.setPixelSize(kSizes[i % std::size(kSizes)]);
                sized.setBold(i % 4 == 0);
                x = DrawLinkText(painter, x, baseline, words.mid(i, 1), sized);
            }
            break;
        }
    }
    return picture;
}

}  // namespace glyphveil
