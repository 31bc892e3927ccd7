// SPDX-License-Identifier: MIT
// The look every window shares: the icon, Qt's own texts, the font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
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

// Sets the application's look up in a given language and puts the
// application back as it was afterwards.
class ApplicationLookSetUpTest : public ::testing::Test {
protected:
    void SetUpIn(bool japanese) {
        SetUseJapanese(japanese);
        SetUpApplicationLook(*qApp);
    }
    void TearDown() override {
        SetLanguageChangeHandler({});
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QApplication::setWindowIcon(QIcon());
        QApplication::setFont(font_);
        SetUseJapanese(wasJapanese_);
    }

    InstalledFakes fakes_;
    const bool wasJapanese_ = UseJapanese();
    const QFont font_ = QApplication::font();
};

TEST_F(ApplicationLookSetUpTest, SetUpGivesEveryWindowTheIconAndTheJapaneseTexts) {
    SetUpIn(true);
    QWidget window;
    EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(256, 256)));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
}

// A language chosen while the program runs (the launcher's list) reaches
// Qt's own buttons of the next box, both ways, with no restart.
TEST_F(ApplicationLookSetUpTest, QtsOwnButtonsFollowTheLanguageSwitch) {
    SetUpIn(false);
    auto buttonTexts = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No);
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        return QStringList{box.button(QMessageBox::Yes)->text(),
                           box.button(QMessageBox::No)->text(),
                           buttons.button(QDialogButtonBox::Cancel)->text()};
    };
    const QStringList english = buttonTexts();
    EXPECT_EQ(english, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"),
                                    QStringLiteral("Cancel")}));
    SetUseJapanese(true);
    const QStringList japanese = buttonTexts();
    EXPECT_TRUE(japanese[0].contains(QStringLiteral("はい"))) << japanese[0].toStdString();
    EXPECT_TRUE(japanese[1].contains(QStringLiteral("いいえ"))) << japanese[1].toStdString();
    EXPECT_EQ(japanese[2], QStringLiteral("キャンセル"));
    SetUseJapanese(false);
    EXPECT_EQ(buttonTexts(), english);
    // One translator at most is installed, whatever the number of switches.
    EXPECT_LE(qApp->findChildren<QTranslator*>().size(), 1);
}

}  // namespace
}  // namespace glyphveil::test
