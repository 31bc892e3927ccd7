// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

class QWidget;

namespace glyphveil {

// The windows the main window's menus lead to but that live in other folders
// (which themselves open the main window). Start-up fills in those that
// exist; a menu item whose window is not set stays disabled.
struct MainWindowLinks {
    using Opener = std::function<void(QWidget* owner)>;
    Opener openLauncher;      // modeless, after the main window has closed
    Opener openTagWizard;     // modal over owner
    Opener openRiskChecker;   // modal over owner
    Opener openPageEncoding;  // modal over owner
    Opener openSettings;      // modal over owner
    Opener openVersion;       // modal over owner
};

// The links main windows opened from now on use.
void SetMainWindowLinks(const MainWindowLinks& links);
const MainWindowLinks& CurrentMainWindowLinks();

}  // namespace glyphveil
