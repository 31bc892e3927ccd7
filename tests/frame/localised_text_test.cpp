// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>

#include "frame/localised_text.h"

namespace glyphveil {
namespace {
using namespace Qt::StringLiterals;

// Puts the process-wide switch back after each test.
class LocalisedTextTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = UseJapanese(); }
    void TearDown() override { SetUseJapanese(saved_); }

private:
    bool saved_ = false;
};

TEST_F(LocalisedTextTest, EnglishModeUsesTheEnglishTextOrFallsBackToJapanese) {
    SetUseJapanese(false);
    EXPECT_EQ(LoadText(104), u"The converted text was copied to the clipboard."_s);
    EXPECT_EQ(LoadText(202), u"Send-Mail Tag with &Details..."_s);
    EXPECT_EQ(LoadText(154), u" "_s);  // the status line's one blank
    EXPECT_EQ(LoadText(968),
              QString());  // blank in both: the result page's instruction is set later
    SetUseJapanese(true);
    EXPECT_EQ(LoadText(104), u"変換後の文字列はクリップボードにコピーされました。"_s);
    EXPECT_EQ(LoadText(2104), u"The converted text was copied to the clipboard."_s);
}

TEST_F(LocalisedTextTest, LanguageSettingZeroIsJapaneseAnyOtherNumberEnglish) {
    for (int language : {0, 1, 2, -1, 7}) {
        SetLanguageFromSetting(language);
        EXPECT_EQ(UseJapanese(), language == 0) << language;
        EXPECT_EQ(LoadText(80), language == 0 ? u"OK(&O)"_s : u"&OK"_s) << language;
    }
}

TEST_F(LocalisedTextTest, TextsKeepTheirLineBreaksQuotesAndAccessKeys) {
    SetUseJapanese(true);
    EXPECT_EQ(LoadText(162), u"\"\"で囲まれている文字は変換(&Q)"_s);
    EXPECT_EQ(LoadText(302),
              u"左のリストから、実行する作業を選択してください。\r\n"
              u"何もしないで終了する場合は、キャンセルをクリックしてください。"_s);
    EXPECT_EQ(LoadText(610), u" の符号化が完了しました。"_s);
    EXPECT_EQ(LoadText(70), u"HTMLファイル(*.htm;*.html)|*.htm;*.html|すべてのファイル(*.*)|*.*"_s);
    SetUseJapanese(false);
    EXPECT_EQ(LoadText(610), u"\r\nThis file has been encoded."_s);
}

// The quit item must not share its English caption with the wizard item.
TEST_F(LocalisedTextTest, FileMenuWizardAndQuitItemsHaveTheirOwnEnglishCaptions) {
    SetUseJapanese(false);
    EXPECT_EQ(LoadText(128), u"&Quit"_s);
    EXPECT_NE(LoadText(124), u"&Quit"_s);
    EXPECT_EQ(LoadText(125), u"&HTML Risk Checker..."_s);
}

QHash<int, QString> WholeTable() {
    (void)LoadText(0);  // makes sure the resource is registered
    QFile file(":/strings/strings.tsv");
    QHash<int, QString> table;
    if (file.open(QIODevice::ReadOnly)) ParseStringTable(file.readAll(), table, nullptr);
    return table;
}

// Every text a window shows comes from the table, so a window is whole in
// both languages when every Japanese text has its English one beside it
// (and no English text stands without its Japanese one); a blank text is
// blank in both.
TEST(StringTable, EveryTextIsThereInJapaneseAndInEnglish) {
    const QHash<int, QString> table = WholeTable();
    ASSERT_GT(table.size(), 150);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const int n = it.key();
        const int partner = n < 2000 ? n + 2000 : n - 2000;
        ASSERT_TRUE(table.contains(partner))
            << (n < 2000 ? "no English text for " : "no Japanese text for ") << n;
        EXPECT_EQ(it.value().trimmed().isEmpty(), table.value(partner).trimmed().isEmpty())
            << n << " and " << partner;
    }
}

// The English texts say nothing about being Japanese only, and they carry no
// Japanese letters except where a language is named in its own script.
TEST(StringTable, EnglishTextsAreEnglish) {
    const QHash<int, QString> table = WholeTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.key() < 2000) continue;
        EXPECT_FALSE(it.value().contains(u"Japanese Only"_s)) << it.key();
        EXPECT_FALSE(it.value().contains(u"Partial Support"_s)) << it.key();
        if (it.key() == 2900 || it.key() == 2901) continue;
        for (QChar c : it.value())
            EXPECT_FALSE(c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF)
                << it.key() << ": " << it.value().toStdString();
    }
}

TEST(StringTable, ResourceParsesWithoutFaults) {
    QFile file(":/strings/strings.tsv");
    (void)LoadText(0);  // makes sure the resource is registered
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QHash<int, QString> table;
    QString error;
    EXPECT_TRUE(ParseStringTable(file.readAll(), table, &error)) << error.toStdString();
    EXPECT_GT(table.size(), 150);
}

TEST(StringTable, ParserReadsEscapesAndReportsFaults) {
    QHash<int, QString> table;
    QString error;
    ASSERT_TRUE(
        ParseStringTable("# comment\r\n\r\n1\ta\\r\\nb\\t\\\\c\r\n2\t \n3\t", table, &error))
        << error.toStdString();
    EXPECT_EQ(table.value(1), u"a\r\nb\t\\c"_s);
    EXPECT_EQ(table.value(2), u" "_s);
    EXPECT_TRUE(table.contains(3));
    for (const char* bad : {"1\ta\n1\tb\n", "x\ta\n", "1 a\n", "1\ta\\q\n", "1\ta\\"}) {
        QHash<int, QString> t;
        EXPECT_FALSE(ParseStringTable(bad, t, &error)) << bad;
        EXPECT_TRUE(error.startsWith("line ")) << bad;
    }
}

}  // namespace
}  // namespace glyphveil
