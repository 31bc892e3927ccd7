// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

class QWidget;

namespace glyphveil {

// The windows the task launcher's tasks open but that live in other folders
// (some of which open the launcher again). Start-up fills in those that
// exist; a task whose window is not set is shown disabled.
struct LauncherLinks {
    using Opener = std::function<void(QWidget* owner)>;
    // Work windows: opened without blocking (owner is null); the launcher
    // closes right after.
    Opener openTagWizard;
    Opener openMainWindow;
    Opener openRiskChecker;
    Opener openPageEncoding;
    // Dialogs: modal over owner, the launcher stays.
    Opener openAbout;
    Opener openVersion;
    Opener openSettings;
    // True where the desktop shows the clipboard agent no copies (a Wayland
    // session without data-control): the settings task then says so.
    std::function<bool()> agentCantWatch;
};

// The links launchers opened from now on use.
void SetLauncherLinks(const LauncherLinks& links);
const LauncherLinks& CurrentLauncherLinks();

}  // namespace glyphveil
