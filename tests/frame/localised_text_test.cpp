// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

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

std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(LocalisedTextTest, EnglishModeUsesTheEnglishTextOrFallsBackToJapanese) {
    SetUseJapanese(false);
    EXPECT_EQ(LoadText(104), u"The character string after conversion was copied to a clipboard."_s);
    EXPECT_EQ(LoadText(202), u"詳細な指定を行ったメール送信タグ(&A)..."_s);  // there is no 2202
    EXPECT_EQ(LoadText(154), u" "_s);  // no 2154: the status line's one blank
    SetUseJapanese(true);
    EXPECT_EQ(LoadText(104), u"変換後の文字列はクリップボードにコピーされました。"_s);
    EXPECT_EQ(LoadText(2104),
              u"The character string after conversion was copied to a clipboard."_s);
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
    EXPECT_EQ(LoadText(610), u"\r\nThis File was Encrypted."_s);
}

// The quit item must not share its English caption with the wizard item.
TEST_F(LocalisedTextTest, FileMenuWizardAndQuitItemsHaveTheirOwnEnglishCaptions) {
    SetUseJapanese(false);
    EXPECT_EQ(LoadText(128), u"&Quit"_s);
    EXPECT_NE(LoadText(124), u"&Quit"_s);
    EXPECT_EQ(LoadText(125), u"HTMLリスクチェッカー(&H)..."_s);  // no English text
}

TEST_F(LocalisedTextTest, EveryNumberTheProgramUsesIsPresentAndNotEmpty) {
    SetUseJapanese(true);  // so that LoadText(n) is exactly table entry n
    const std::vector<int> japanese = Join({{40, 70, 80, 81, 83, 90},
                                            Range(100, 104),
                                            Range(120, 128),
                                            Range(130, 134),
                                            Range(140, 142),
                                            Range(151, 155),
                                            Range(161, 165),
                                            Range(171, 174),
                                            Range(181, 185),
                                            Range(191, 195),
                                            {200, 201, 202, 229, 230, 231, 251},
                                            Range(300, 306),
                                            Range(311, 317),
                                            Range(331, 337),
                                            {350, 351, 352, 354},
                                            Range(401, 407),
                                            Range(600, 611)});
    const std::vector<int> english = Join({{40, 70, 80, 81, 90},
                                           Range(100, 104),
                                           Range(120, 124),
                                           Range(130, 134),
                                           Range(140, 142),
                                           {151, 152, 153, 155},
                                           Range(161, 165),
                                           Range(171, 174),
                                           Range(181, 185),
                                           Range(191, 195),
                                           {200, 201, 251},
                                           Range(300, 306),
                                           Range(311, 317),
                                           {331, 332, 333, 334, 337},
                                           {350, 351, 352},
                                           Range(401, 407),
                                           Range(600, 611)});
    for (int n : japanese) EXPECT_FALSE(LoadText(n).isEmpty()) << "Japanese text " << n;
    for (int n : english) EXPECT_FALSE(LoadText(n + 2000).isEmpty()) << "English text " << n;
    // Where the English table has no text, the Japanese one shows in English mode.
    for (int n : {83, 125, 126, 154, 202, 229, 230, 231, 354}) {
        SetUseJapanese(true);
        const QString japaneseText = LoadText(n);
        SetUseJapanese(false);
        EXPECT_EQ(LoadText(n), japaneseText) << n;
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
