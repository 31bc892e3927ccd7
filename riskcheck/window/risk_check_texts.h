// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <array>
#include <string_view>

namespace glyphveil {

// What the settings-summary page of the risk checker shows.
struct RiskCheckChoices {
    QString fileName;      // TxtFileName
    int checkedItems = 0;  // checked entries of List
    bool overwrite = false;
    QString savePath;  // TxtSavePath
    QString saveName;  // TxtSaveName
    int method = 1;    // OptFrame05 index (3: reveal on gesture)
};

// The destination the fix writes: the source when overwriting, else the
// folder (with a separator added when it has none at its end) and the name.
QString RiskCheckDestination(const RiskCheckChoices& choices);

// The four lines of txtSettings, joined by CR LF.
QString RiskCheckSummary(const RiskCheckChoices& choices);

// The completion page's account of the check of the written file: of fixed
// items, how many H1, H2 and H3 still read (each including the weaker
// ones), and what that means.
// With a script method (1, 3) it also names the items only a browser that
// runs the scripts reads (H4) and those revealed only on a person's gesture.
QString HarvestCheckText(int fixed, const std::array<int, 3>& readable, int method,
                         int scriptOnly = 0, int gestureOnly = 0);

// A scan item's reason as the list shows it, in the interface's language
// (the scan names its reasons by fixed Japanese texts).
QString ShownReason(std::u16string_view reason);

}  // namespace glyphveil
