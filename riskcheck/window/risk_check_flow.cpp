// SPDX-License-Identifier: MIT
#include "riskcheck/window/risk_check_flow.h"

namespace glyphveil {
namespace {

// String-table numbers of the warnings and the question that Next can show.
constexpr int kNoFileName = 1045;
constexpr int kNothingChecked = 1046;
constexpr int kNoSaveFolder = 1047;
constexpr int kNoSaveName = 1048;

// A plain move to another page carries no text; work defaults to none.
RiskNext Go(RiskPage page, RiskNext::Work work = RiskNext::Work::None) {
    return {RiskNext::Action::Go, page, 0, work};
}

RiskNext Warn(RiskPage page, int text) {
    return {RiskNext::Action::Warn, page, text, RiskNext::Work::None};
}

}  // namespace

RiskNext NextFrom(RiskPage page, const RiskPageState& state) {
    switch (page) {
        case RiskPage::Welcome:
            return Go(RiskPage::File);
        case RiskPage::File:
            // An empty file box keeps the user on the file page with a warning; otherwise Next
            // goes to the scanning page and asks for a scan.
            if (state.fileNameEmpty) return Warn(page, kNoFileName);
            return Go(RiskPage::Scanning, RiskNext::Work::Scan);
        case RiskPage::Items:
            if (state.checkedItems > 0) return Go(RiskPage::Destination);
            // With nothing checked, Next does not warn but asks whether to quit, staying on the
            // items page.
            return {RiskNext::Action::AskToQuit, page, kNothingChecked, RiskNext::Work::None};
        case RiskPage::Destination:
            // With overwrite on, both boxes are ignored; with it off, the folder is tested first,
            // so both boxes empty gives kNoSaveFolder.
            if (!state.overwrite && state.savePathEmpty) return Warn(page, kNoSaveFolder);
            if (!state.overwrite && state.saveNameEmpty) return Warn(page, kNoSaveName);
            return Go(RiskPage::Method);
        case RiskPage::Method:
            return Go(RiskPage::Summary, RiskNext::Work::Summarise);
        case RiskPage::Summary:
            return Go(RiskPage::Fixing, RiskNext::Work::Fix);
        case RiskPage::Done:
            return {RiskNext::Action::Close, page, 0, RiskNext::Work::None};
        case RiskPage::NoItems:
            return Go(RiskPage::Items);
        case RiskPage::Scanning:
        case RiskPage::Fixing:
            // Both cases fall out to the default RiskNext: Action::Stay with no work.
            break;  // Next waits for the work
    }
    return {};
}

std::optional<RiskPage> BackFrom(RiskPage page) {
    switch (page) {
        case RiskPage::Welcome:
            return std::nullopt;
        // From the list (or its empty note) straight back to the file: the
        // scan is no page to go back to.
        case RiskPage::Items:
        case RiskPage::NoItems:
            return RiskPage::File;
        // After the fix, back to where it goes, for another destination.
        case RiskPage::Done:
            return RiskPage::Destination;
        default:
            // One page back: Scanning to File, Destination to Items, Method to Destination,
            // Summary to Method, Fixing to Summary, File to Welcome.
            return static_cast<RiskPage>(static_cast<int>(page) - 1);
    }
}

bool ClosesWithoutAsking(RiskPage page) {
    return page == RiskPage::Done || page == RiskPage::NoItems;
}

}  // namespace glyphveil
