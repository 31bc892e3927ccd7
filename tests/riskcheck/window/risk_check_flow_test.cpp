// SPDX-License-Identifier: MIT
// The risk checker's page rules, without a window.
#include <gtest/gtest.h>

#include "riskcheck/window/risk_check_flow.h"

namespace glyphveil {
namespace {

using Action = RiskNext::Action;
using Work = RiskNext::Work;

// Every check passes in this state: a file is named, three items are checked, and the save folder
// and name are filled in. Each failing case below copies it and breaks a single field, so only the
// matching message can fire.
RiskPageState Ready() {
    RiskPageState state;
    state.fileNameEmpty = false;
    state.checkedItems = 3;
    state.savePathEmpty = false;
    state.saveNameEmpty = false;
    return state;
}

// Each row is one press of Next on page from. text is the message number to show, with 0 meaning
// none, and work is the job Next starts. The Stay rows expect page Welcome, so NextFrom must
// report exactly that value while a scan or fix runs, not the page it stays on.
TEST(RiskCheckFlowTest, NextGoesOnOrSaysWhatIsMissing) {
    RiskPageState noFile = Ready();
    noFile.fileNameEmpty = true;
    RiskPageState nothingChecked = Ready();
    // With nothing checked the window asks about quitting (1046) rather than warning, so Action is
    // AskToQuit, not Warn.
    nothingChecked.checkedItems = 0;
    RiskPageState noFolder = Ready();
    noFolder.savePathEmpty = true;
    RiskPageState noName = Ready();
    noName.saveNameEmpty = true;
    // This starts from noFolder and also blanks the name. With overwrite set, both empty fields
    // must be ignored, so Destination goes on to Method with no message.
    RiskPageState overwriting = noFolder;
    overwriting.saveNameEmpty = true;
    overwriting.overwrite = true;
    const struct {
        const char* what;
        RiskPage from;
        RiskPageState state;
        Action action;
        RiskPage to;
        int text;
        Work work;
    } cases[] = {
        {"welcome", RiskPage::Welcome, Ready(), Action::Go, RiskPage::File, 0, Work::None},
        {"a file named: scan it", RiskPage::File, Ready(), Action::Go, RiskPage::Scanning, 0,
         Work::Scan},
        {"no file named", RiskPage::File, noFile, Action::Warn, RiskPage::File, 1045, Work::None},
        {"the scan runs", RiskPage::Scanning, Ready(), Action::Stay, RiskPage::Welcome, 0,
         Work::None},
        {"items checked", RiskPage::Items, Ready(), Action::Go, RiskPage::Destination, 0,
         Work::None},
        {"nothing checked", RiskPage::Items, nothingChecked, Action::AskToQuit, RiskPage::Items,
         1046, Work::None},
        {"no folder", RiskPage::Destination, noFolder, Action::Warn, RiskPage::Destination, 1047,
         Work::None},
        {"no file name", RiskPage::Destination, noName, Action::Warn, RiskPage::Destination, 1048,
         Work::None},
        {"overwrite needs neither", RiskPage::Destination, overwriting, Action::Go,
         RiskPage::Method, 0, Work::None},
        {"method chosen", RiskPage::Method, Ready(), Action::Go, RiskPage::Summary, 0,
         Work::Summarise},
        {"summary read: fix", RiskPage::Summary, Ready(), Action::Go, RiskPage::Fixing, 0,
         Work::Fix},
        {"the fix runs", RiskPage::Fixing, Ready(), Action::Stay, RiskPage::Welcome, 0, Work::None},
        {"done", RiskPage::Done, Ready(), Action::Close, RiskPage::Done, 0, Work::None},
        {"nothing found: add items", RiskPage::NoItems, Ready(), Action::Go, RiskPage::Items, 0,
         Work::None},
    };
    // The row's description is streamed into every failed expectation, so a mismatch names its
    // case.
    for (const auto& c : cases) {
        const RiskNext next = NextFrom(c.from, c.state);
        EXPECT_EQ(next.action, c.action) << c.what;
        EXPECT_EQ(next.page, c.to) << c.what;
        EXPECT_EQ(next.text, c.text) << c.what;
        EXPECT_EQ(next.work, c.work) << c.what;
    }
}

// Welcome has no earlier page, so BackFrom reports none there. Items and NoItems both return to
// File, skipping Scanning. Done returns to Destination, skipping Fixing, Summary and Method.
TEST(RiskCheckFlowTest, BackSkipsTheWorkPagesAndClosingAsksOnlyMidWay) {
    EXPECT_FALSE(BackFrom(RiskPage::Welcome));
    EXPECT_EQ(BackFrom(RiskPage::File), RiskPage::Welcome);
    EXPECT_EQ(BackFrom(RiskPage::Items), RiskPage::File);
    EXPECT_EQ(BackFrom(RiskPage::NoItems), RiskPage::File);
    EXPECT_EQ(BackFrom(RiskPage::Method), RiskPage::Destination);
    EXPECT_EQ(BackFrom(RiskPage::Done), RiskPage::Destination);
    // This walks every page value from 0 to kRiskPageCount - 1 and expects that only Done and
    // NoItems close without asking.
    for (int i = 0; i < kRiskPageCount; ++i) {
        const auto page = static_cast<RiskPage>(i);
        EXPECT_EQ(ClosesWithoutAsking(page), page == RiskPage::Done || page == RiskPage::NoItems)
            << i;
    }
}

}  // namespace
}  // namespace glyphveil
