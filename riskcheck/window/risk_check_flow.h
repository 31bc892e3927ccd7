// SPDX-License-Identifier: MIT
#pragma once
#include <optional>

namespace glyphveil {

// The risk checker's pages, in the order the user meets them (the page
// numbers are the stacked pages' indexes and the PicFrame(n) names).
enum class RiskPage {
    Welcome,
    File,
    Scanning,
    Items,
    Destination,
    Method,
    Summary,
    Fixing,
    Done,
    NoItems,
};
inline constexpr int kRiskPageCount = 10;

// What the pages hold when the user presses Next.
struct RiskPageState {
    bool fileNameEmpty = true;
    int checkedItems = 0;
    bool overwrite = false;
    bool savePathEmpty = true;
    bool saveNameEmpty = true;
};

// What Next does on a page: go on to a page and start the work that comes
// with it, or stay with a warning, or ask whether to quit, or close.
struct RiskNext {
    enum class Action { Stay, Go, Warn, AskToQuit, Close };
    enum class Work { None, Scan, Summarise, Fix };
    Action action = Action::Stay;
    RiskPage page = RiskPage::Welcome;
    int text = 0;  // the warning or the question (a string-table number)
    Work work = Work::None;
};

// The rules of Next and Back, apart from the widgets, so that every path
// through the pages can be tested without a window.
RiskNext NextFrom(RiskPage page, const RiskPageState& state);
// Where Back leads from page; nothing on the first page.
std::optional<RiskPage> BackFrom(RiskPage page);
// Pages the window closes from without asking: the work is done or there
// was nothing to do.
bool ClosesWithoutAsking(RiskPage page);

}  // namespace glyphveil
