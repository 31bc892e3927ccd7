// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "agent/agent_conversion.h"
#include "engine/engine_options.h"
#include "riskcheck/harvest/harvest_check.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/fix/risk_scan.h"
#include "riskcheck/detect/search_ma.h"

namespace glyphveil {
namespace {

std::u16string Search(std::u16string_view text) {
    std::u16string list;
    cSearchMA().SearchMailAddress(text, list);
    return list;
}

// Each text with the addresses the one detector finds in it (file names
// apart), and the file names it tells apart. Every caller is asked about the
// same table in AddressDetectorTable below.
struct DetectorCase {
    std::u16string text;
    std::vector<std::u16string> addresses;
    std::vector<std::u16string> fileNames = {};
};

const std::vector<DetectorCase>& DetectorTable() {
    static const std::vector<DetectorCase> cases = {
        {u"", {}},
        {u"no at sign here", {}},
        {u"@", {}},
        {u"a@ @b.com a @b.com", {}},
        {u"ab@cd.com", {u"ab@cd.com"}},
        {u"ab@cd.com, AB@cd.com ab@cd.com", {u"ab@cd.com", u"AB@cd.com", u"ab@cd.com"}},
        {u"Write to ab@cd.com.", {u"ab@cd.com"}},  // a sentence's full stop is no part of it
        {u"<!-- Webmaster: web@example.org-->", {u"web@example.org"}},  // nor a comment's end
        {u"<!--web@example.org--!>", {u"web@example.org"}},
        {u"<!--web@example.org -->", {u"web@example.org"}},  // nor a comment's start
        {u"<![CDATA[ab@cd.com]]>", {u"ab@cd.com"}},
        {u"ab@cd.com-ef@gh.com",
         {u"ab@cd.com", u"ef@gh.com"}},               // what follows a domain may start another
        {u"ab@cd.com.ef@gh.com", {u"ab@cd.com.ef"}},  // as a harvester reads it
        {u"ab@cd@ef.com", {u"cd@ef.com"}},
        {u"ab@cd.com@ef.com", {u"ab@cd.com"}},  // a domain never serves as the next local part
        {u"a@@b.com", {}},
        {u"mailto:x.y_z-1@ex-ample.co.jp\">", {u"x.y_z-1@ex-ample.co.jp"}},
        {u"x+ab@cd.com", {u"ab@cd.com"}},
        {u"docomo.@docomo.ne.jp", {u"docomo.@docomo.ne.jp"}},
        // What is no address: a price, a host without a domain, a symbol
        // name, a regular expression, a one-letter ending, an empty label.
        {u"price 5@3", {}},
        {u"a@b", {}},
        {u"user@localhost", {}},
        {u"foo_get_name@Base", {}},
        {u".+@spamhaus.example", {}},
        {u"ab@cd.c ab@cd..com ab@cd.o2", {}},
        {u"ab@cd.com2 ab@cd.com-x ab@cd.com_x", {u"ab@cd.com", u"ab@cd.com", u"ab@cd.com"}},
        {u"\uFF41\uFF42@cd.com ab\uFF20cd.com ab&#64;cd.com", {}},  // full-width forms, a reference
        {u"\u65E5\u672C\u8A9Eab@cd.com\u3002", {u"ab@cd.com"}},     // Japanese around it
        {u"\uFF71ab@cd.com\uFF71", {u"ab@cd.com"}},
        {u"\u00E9ab@cd.com\u00E9", {u"ab@cd.com"}},
        // File names with the shape of an address.
        {u"<img src=\"logo@2x.png\"> <link href=\"site@3x.CSS\">",
         {},
         {u"logo@2x.png", u"site@3x.CSS"}},
        {u"img@2x.png or me@example.com", {u"me@example.com"}, {u"img@2x.png"}},
    };
    return cases;
}

std::string Shown(std::u16string_view text) {
    return QString::fromUtf16(text.data(), text.size()).toStdString();
}

TEST(SearchMailAddress, FindsTheAddressesOfTheTable) {
    for (const DetectorCase& c : DetectorTable()) {
        std::u16string list;
        for (const std::u16string& address : c.addresses) list.append(address).append(u"\r\n");
        EXPECT_EQ(Search(c.text), list) << Shown(c.text);
        // The same addresses as views into the text itself, and with the
        // file names in their places when asked for.
        std::vector<std::u16string> found, withFiles;
        for (std::u16string_view address : FindMailAddresses(c.text)) {
            EXPECT_TRUE(address.data() >= c.text.data() &&
                        address.data() + address.size() <= c.text.data() + c.text.size());
            found.emplace_back(address);
        }
        EXPECT_EQ(found, c.addresses) << Shown(c.text);
        for (std::u16string_view address : FindMailAddresses(c.text, FileNames::kKept))
            if (LooksLikeFileName(address)) withFiles.emplace_back(address);
        EXPECT_EQ(withFiles, c.fileNames) << Shown(c.text);
    }
}

// /E, the risk checker, --check and the agent take the same runs for
// addresses: /E codes exactly those (and leaves a page without one as it
// is), the scan checks them and lists file names unchecked, --check reads
// them as plain, and the agent offers to convert a text that holds one.
TEST(AddressDetectorTable, EveryCallerTakesTheSameAddresses) {
    for (const DetectorCase& c : DetectorTable()) {
        SCOPED_TRACE(Shown(c.text));
        std::vector<std::u16string> listed, unchecked;
        for (const ScanItem& item : ListUnsafeItems(c.text))
            (item.checked ? listed : unchecked).push_back(item.text);
        std::vector<std::u16string> distinct;
        for (const std::u16string& address : c.addresses)
            if (std::find(distinct.begin(), distinct.end(), address) == distinct.end())
                distinct.push_back(address);
        EXPECT_EQ(listed, distinct);
        EXPECT_EQ(unchecked, c.fileNames);

        std::set<std::u16string> plain, expected(c.addresses.begin(), c.addresses.end());
        for (const HarvestFinding& f : CheckHarvesters(c.text).findings)
            if (f.weakest == HarvesterClass::Plain) plain.insert(f.address);
        EXPECT_EQ(plain, expected);

        EXPECT_EQ(HoldsMailAddress(QString::fromUtf16(c.text.data(), c.text.size())),
                  !c.addresses.empty());

        FixOptions options;
        options.plainEncodeType = kEncodeNormal;
        options.random = std::make_shared<RandomSource>(7);
        const std::vector<std::u16string_view> occurrences = FindMailAddresses(c.text);
        std::u16string fixed;
        FixTextInPieces(c.text, occurrences, options, [&](std::u16string_view piece) {
            fixed += piece;
            return true;
        });
        if (c.addresses.empty()) {
            EXPECT_EQ(Shown(fixed), Shown(c.text));
        }
        EXPECT_TRUE(FindMailAddresses(fixed).empty()) << Shown(fixed);
        for (const std::u16string& name : c.fileNames)
            EXPECT_NE(fixed.find(name), std::u16string::npos);
    }
}

TEST(SearchMailAddress, AppendsToTheCallersList) {
    std::u16string list = u"first\r\n";
    cSearchMA().SearchMailAddress(u"x ab@cd.jp", list);
    EXPECT_EQ(list, u"first\r\nab@cd.jp\r\n");
    cSearchMA().SearchMailAddress(u"", list);
    EXPECT_EQ(list, u"first\r\nab@cd.jp\r\n");
}

TEST(SearchMailAddress, QStringFormGivesTheSameList) {
    QString list = QStringLiteral("x\r\n");
    cSearchMA().SearchMailAddress(QStringLiteral("see ab@cd.jp and \u3042ef@gh.jp."), list);
    EXPECT_EQ(list, QStringLiteral("x\r\nab@cd.jp\r\nef@gh.jp\r\n"));
}

// The word-at-a-time scan must find an at sign at every alignment and never
// read past the end.
TEST(SearchMailAddress, FindsAtSignsAtEveryOffset) {
    for (std::size_t pad = 0; pad < 9; ++pad) {
        for (std::size_t tail = 0; tail < 6; ++tail) {
            std::u16string text(pad, u' ');
            text += u"a@b.jp";
            text.append(tail, u'!');
            EXPECT_EQ(Search(text), u"a@b.jp\r\n") << pad << " " << tail;
        }
    }
}

}  // namespace
}  // namespace glyphveil
