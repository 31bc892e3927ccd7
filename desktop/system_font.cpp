// SPDX-License-Identifier: MIT
#include "desktop/system_font.h"

#include <QStringList>

#include "frame/ini_control.h"
#include "frame/setting_keys.h"
#include "platform/gui/font_database.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

// Japanese interface fonts of the common Linux distributions, best first:
// the proportional families before the ones whose Latin letters are all of
// one width (IPAGothic, VL Gothic, TakaoGothic), which make captions and
// English text look typed on a terminal.
constexpr const char* kPreferredJapaneseFamilies[] = {
    "Noto Sans CJK JP", "Source Han Sans JP", "IPAexGothic", "IPAPGothic",  "VL PGothic",
    "TakaoPGothic",     "IPAGothic",          "VL Gothic",   "TakaoGothic",
};

// The database's own spelling of family, or "" when it is not among them.
QString FindFamily(const QStringList& families, const QString& family) {
    for (const QString& installed : families)
        if (installed.compare(family, Qt::CaseInsensitive) == 0) return installed;
    return {};
}

QString& KeptChoice() {
    static QString chosen;
    return chosen;
}

}  // namespace

QString ChooseInterfaceFont(const cIniControl& settings, FontDatabase& fonts) {
    const bool forced =
        ReadFlag(settings, SettingKey::ForcedUseSystemFont, SettingReader::FontChoice);
    if (forced) return fonts.GeneralFont();

    const QString userChoice =
        ReadText(settings, SettingKey::UseFontName, SettingReader::FontChoice);
    if (!userChoice.isEmpty()) return userChoice;

    const QStringList japanese = fonts.JapaneseFamilies();
    const QString general = fonts.GeneralFont();
    if (!general.isEmpty()) {
        const QString found = FindFamily(japanese, general);
        if (!found.isEmpty()) return found;
    }
    for (const char* preferred : kPreferredJapaneseFamilies) {
        const QString found = FindFamily(japanese, QString::fromLatin1(preferred));
        if (!found.isEmpty()) return found;
    }
    return japanese.isEmpty() ? QString() : japanese.first();
}

QString GetSystemFontName() {
    QString& chosen = KeptChoice();
    if (chosen.isEmpty()) chosen = ChooseInterfaceFont(Settings(), *CurrentServices().fonts);
    return chosen;
}

void ForgetSystemFontName() { KeptChoice().clear(); }

}  // namespace glyphveil
