// SPDX-License-Identifier: MIT
#include "controls/application_look.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "desktop/system_font.h"
#include "frame/localised_text.h"

// Q_INIT_RESOURCE must be used outside any namespace; the icons live in a
// static library, whose resource object would otherwise not be linked in.
static void InitIconResource() { Q_INIT_RESOURCE(icons); }

namespace glyphveil {
namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

const char* const kQtTranslatorName = "glyphveil-qt-translations";

// Replaces the Qt translator installed for the last language, if any.
void InstallQtTranslations(QApplication& app, bool japanese) {
    for (QTranslator* old : app.findChildren<QTranslator*>(QString::fromLatin1(kQtTranslatorName),
                                                           Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    if (std::unique_ptr<QTranslator> translator = LoadQtTranslations(japanese)) {
        // Owned by the application, so it lives as long as Qt's texts do.
        translator->setObjectName(QString::fromLatin1(kQtTranslatorName));
        translator->setParent(&app);
        QCoreApplication::installTranslator(translator.release());
    }
}

}  // namespace

QIcon ApplicationIcon() {
    InitIconResource();
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/glyphveil-%1.png").arg(size), QSize(size, size));
    return icon;
}

std::unique_ptr<QTranslator> LoadQtTranslations(bool japanese) {
    if (!japanese) return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

void SetUpApplicationLook(QApplication& app) {
    QApplication::setWindowIcon(ApplicationIcon());
    InstallQtTranslations(app, UseJapanese());
    SetLanguageChangeHandler([&app](bool japanese) { InstallQtTranslations(app, japanese); });
    const QString family = GetSystemFontName();
    if (!family.isEmpty()) {
        QFont font = QApplication::font();
        font.setFamily(family);
        QApplication::setFont(font);
    }
}

}  // namespace glyphveil
