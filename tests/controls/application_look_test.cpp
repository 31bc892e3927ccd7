// SPDX-License-Identifier: MIT
// The look every window shares: the icon, Qt's own texts, the font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTranslator>
#include <QWidget>

#include "controls/application_look.h"
#include "frame/localised_text.h"
#include "tests/support/fake_services.h"

namespace glyphveil::test {
namespace {

TEST(ApplicationLookTest, TheIconComesInEveryDesktopSize) {
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        // Drawn, not blank: the corner is clear, the middle is not.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_GT(qAlpha(image.pixel(size / 2, size / 2)), 0) << size;
    }
}

TEST(ApplicationLookTest, QtTextsFollowTheInterfaceLanguage) {
    EXPECT_EQ(LoadQtTranslations(false), nullptr);  // Qt speaks English already
    std::unique_ptr<QTranslator> japanese = LoadQtTranslations(true);
    ASSERT_NE(japanese, nullptr) << "Qt's Japanese translations (qt6-translations-l10n)";
    // The buttons of message and input boxes, and the text boxes' menu.
    EXPECT_EQ(japanese->translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    EXPECT_FALSE(japanese->translate("QWidgetTextControl", "&Copy").isEmpty());
}

TEST(ApplicationLookTest, SetUpGivesEveryWindowTheIconAndTheJapaneseTexts) {
    InstalledFakes fakes;
    const bool wasJapanese = UseJapanese();
    const QFont font = QApplication::font();
    SetUseJapanese(true);
    SetUpApplicationLook(*qApp);
    QWidget window;
    EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(256, 256)));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));

    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QApplication::setWindowIcon(QIcon());
    QApplication::setFont(font);
    SetUseJapanese(wasJapanese);
}

}  // namespace
}  // namespace glyphveil::test
