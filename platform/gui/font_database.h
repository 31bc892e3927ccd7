// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

namespace glyphveil {

// The installed fonts, as far as choosing the interface font needs them.
class FontDatabase {
public:
    virtual ~FontDatabase() = default;
    // Installed families that can show Japanese text.
    virtual QStringList JapaneseFamilies() = 0;
    // The family the desktop uses for ordinary interface text ("" if unknown).
    virtual QString GeneralFont() = 0;
};

// QFontDatabase (needs a QGuiApplication; without one both answers are empty).
class QtFontDatabase final : public FontDatabase {
public:
    QStringList JapaneseFamilies() override;
    QString GeneralFont() override;
};

}  // namespace glyphveil
