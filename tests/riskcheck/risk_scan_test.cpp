// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "frame/localised_text.h"
#include "riskcheck/fix/risk_scan.h"

namespace glyphveil {
namespace {

// Collects each item's text in list order, so one expectation checks both which strings were
// listed and their order.
std::vector<std::u16string> Texts(const std::vector<ScanItem>& items) {
    std::vector<std::u16string> texts;
    for (const ScanItem& item : items) texts.push_back(item.text);
    return texts;
}

TEST(RiskScanTest, OneCheckedEntryPerDistinctAddressInOrderOfFirstOccurrence) {
    const std::u16string page =
        u"<a href=\"mailto:ab@cd.jp\">ab@cd.jp</a> <input value=\"x@y.org\"> Ab@cd.jp "
        u"write ab@cd.jp. <!-- ab@cd.jp -->";
    const std::vector<ScanItem> items = ListUnsafeItems(page);
    EXPECT_EQ(Texts(items), (std::vector<std::u16string>{u"ab@cd.jp", u"x@y.org", u"Ab@cd.jp"}));
    for (const ScanItem& item : items) {
        EXPECT_TRUE(item.checked);
        EXPECT_EQ(item.reason, kAddressReason);
    }
}

TEST(RiskScanTest, FileNamesWithAtSignsAreListedUnchecked) {
    const struct {
        const char16_t* text;
        bool fileName;
    } cases[] = {
        {u"logo@2x.png", true},  {u"icon@3x.webp", true},
        {u"hero@2x.JPG.", true}, {u"site@1x.css", true},
        {u"app@2.js", true},     {u"ab@cd.jp", false},
        {u"ab@png.jp", false},   {u"me@png.example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LooksLikeFileName(c.text), c.fileName)
            << QString::fromUtf16(c.text).toStdString();
        const std::vector<ScanItem> items = ListUnsafeItems(c.text);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].checked, !c.fileName);
        EXPECT_EQ(items[0].reason, c.fileName ? kFileNameReason : kAddressReason);
    }
}

TEST(RiskScanTest, ScanPageReportsStagesAndReadFailures) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>ab@cd.jp</p>\r\n");
    file.close();

    std::vector<ScanStage> stages;
    // The callback hears each stage as it begins, so a successful scan reports Reading, Scanning
    // and Listing in that order.
    const ScanOutcome outcome = ScanPage(path, [&](ScanStage s) { stages.push_back(s); });
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(stages, (std::vector<ScanStage>{ScanStage::Reading, ScanStage::Scanning,
                                              ScanStage::Listing}));
    // The CR LF ending survives, so the content is not normalised on reading.
    EXPECT_EQ(outcome.content.text, u"<p>ab@cd.jp</p>\r\n");  // read as it stands
    EXPECT_EQ(Texts(outcome.items), std::vector<std::u16string>{u"ab@cd.jp"});

    stages.clear();
    // A missing file stops after Reading: ok is false and the error names the file.
    const ScanOutcome missing = ScanPage(dir.filePath(QStringLiteral("none.html")),
                                         [&](ScanStage s) { stages.push_back(s); });
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("none.html"))) << missing.error.toStdString();
    EXPECT_EQ(stages, std::vector<ScanStage>{ScanStage::Reading});
}

TEST(RiskScanTest, ResultTextCountsEntries) {
    // The language choice is global, so it is saved here and restored at the end, keeping later
    // tests on the same setting.
    const bool wasJapanese = UseJapanese();
    SetUseJapanese(true);
    EXPECT_EQ(ScanResultText(2),
              QStringLiteral("スキャンの結果、2 個の非安全要素が発見されました。\r\n"
                             "以下のリストに発見された非安全要素、原因を表示します。\r\n"
                             "修正を行う項目にはチェックを入れてください。"));
    // With zero items the wording changes rather than reporting a count of 0.
    EXPECT_EQ(ScanResultText(0),
              QStringLiteral("スキャンの結果、非安全要素は発見されませんでした。\r\n"
                             "修正を行う項目を「追加」ボタンを使用して追加してください。"));
    SetUseJapanese(false);
    EXPECT_TRUE(ScanResultText(2).startsWith(QStringLiteral("The scan found 2 unsafe items.")));
    SetUseJapanese(wasJapanese);
}

// An address that stands only in the page's data or in text used as written
// (JSON-LD, a template script, xmp) is changed by no method: it is listed
// unchecked with that reason, not as an item to fix; one that also stands in
// text is an item like any other.
TEST(RiskScanTest, AddressesNoMethodChangesAreMarked) {
    const std::u16string page =
        u"<script type=\"application/ld+json\">{\"email\": \"ld@example.jp\", \"b\": "
        u"\"both@example.jp\"}</script>"
        u"<xmp>raw@example.jp</xmp><p>both@example.jp <script>var s = 'js@example.jp';</script>";
    const std::vector<ScanItem> items = ListUnsafeItems(page);
    ASSERT_EQ(items.size(), 4u);
    const struct {
        std::u16string_view text, reason;
        bool checked;
    } expected[] = {{u"ld@example.jp", kPageCodeReason, false},
                    {u"both@example.jp", kAddressReason, true},
                    {u"raw@example.jp", kPageCodeReason, false},
                    {u"js@example.jp", kAddressReason, true}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].reason, expected[i].reason) << i;
        EXPECT_EQ(items[i].checked, expected[i].checked) << i;
    }
}

// A NUL character or a run of control characters marks binary text. Tab, CR, LF and form feed do
// not. Empty text is not binary.
TEST(RiskScanTest, BinaryTextIsToldApart) {
    EXPECT_TRUE(LooksLikeBinary(std::u16string(u"GIF89a") + u'\0' + u"me@example.jp"));
    EXPECT_TRUE(LooksLikeBinary(std::u16string(3, u'\x01') + u"<p>short</p>"));
    EXPECT_FALSE(LooksLikeBinary(u"<p>a page\r\n\twith tabs\f and line ends</p>\n"));
    EXPECT_FALSE(LooksLikeBinary(u""));
}

}  // namespace
}  // namespace glyphveil
